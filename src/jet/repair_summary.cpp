// The repair's summary: what was damaged, what left the journal and where it went, what the
// book check says, and where the original is.
#include "jet/repair_summary.h"

#include "jet/repair_entries.h"

#include <algorithm>

namespace jet {

namespace {

std::string listOf(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string describeSalvage(const SalvageResult& salvage) {
    std::string text = "La base de datos estaba dañada: se recuperaron " +
                       std::to_string(salvage.rows) + " filas legibles en un archivo nuevo.\n";
    if (!salvage.partialTables.empty())
        text += "Tablas con partes ilegibles: " + listOf(salvage.partialTables) + ".\n";
    if (!salvage.unreadableTables.empty())
        text += "Tablas que no se pudieron leer: " + listOf(salvage.unreadableTables) + ".\n";
    if (salvage.rowsRefused > 0)
        text += "Filas repetidas o inválidas descartadas: " + std::to_string(salvage.rowsRefused) +
                ".\n";
    return text;
}

std::string describeValues(const RepairReport& report) {
    std::string text;
    if (report.valuesCleared > 0)
        text +=
            "Valores dañados que quedaron vacíos (Null): " + std::to_string(report.valuesCleared) +
            ".\n";
    if (report.rowsDropped > 0)
        text += "Filas descartadas porque un dato obligatorio estaba dañado: " +
                std::to_string(report.rowsDropped) + ".\n";
    return text;
}

std::string setAsideTables() {
    return std::string(kSetAsideHeaders) + " y " + kSetAsideLines;
}

std::string describeEntries(const RepairReport& report) {
    std::string text;
    const auto line = [&](const std::vector<std::int64_t>& numbers, const char* what) {
        if (!numbers.empty()) text += std::string(what) + ": " + numberRanges(numbers) + ".\n";
    };
    line(report.entriesLost, "Asientos perdidos (encabezado sin renglones o renglones sin "
                             "encabezado)");
    line(report.entriesUnbalanced, "Asientos que no balanceaban (el Debe difería del Haber)");
    line(report.entriesIncomplete, "Asientos incompletos (datos dañados o rechazados por la "
                                   "revisión del libro)");
    if (report.linesWithoutNumber > 0)
        text += "Renglones cuyo número de asiento se perdió: " +
                std::to_string(report.linesWithoutNumber) + ".\n";
    if (!text.empty())
        text += "Esos asientos se quitaron del diario; lo que quedó de ellos está en las tablas " +
                setAsideTables() + ". Vuelva a cargarlos.\n";
    line(report.entriesVanished, "Números de asiento de los que no quedó nada en el archivo "
                                 "(perdidos por el daño, o borrados antes)");
    return text;
}

// "Asiento 5, renglón 2: ", "Asiento 5: " or nothing.
std::string findingPlace(const BookFinding& finding) {
    if (finding.entry == 0) return {};
    std::string place = "Asiento " + std::to_string(finding.entry);
    if (finding.line > 0) place += ", renglón " + std::to_string(finding.line);
    return place + ": ";
}

std::string describeBookCheck(const RepairReport& report) {
    if (!report.bookChecked) return {};
    if (report.bookFindings.empty()) return "Revisión del libro: sin problemas.\n";
    std::string text = "Revisión del libro: " + std::to_string(report.bookFindings.size()) +
                       " problema(s) que la reparación no pudo resolver:\n";
    for (const BookFinding& finding : report.bookFindings)
        text += "  " + findingPlace(finding) + finding.what + "\n";
    return text;
}

} // namespace

std::string numberRanges(const std::vector<std::int64_t>& numbers) {
    std::vector<std::int64_t> sorted(numbers);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::string text;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        text += (text.empty() ? "" : ", ") + std::to_string(sorted[i]);
        if (j > i) text += (j == i + 1 ? ", " : " a ") + std::to_string(sorted[j]);
        i = j + 1;
    }
    return text;
}

std::string summarizeRepair(const RepairReport& report,
                            const std::optional<SalvageResult>& salvage) {
    std::string text;
    if (salvage)
        text = describeSalvage(*salvage);
    else if (!report.damaged)
        text = "La base de datos no tenía daños; se reescribió limpia.\n";
    else
        text = "El archivo no tenía daños y se reescribió limpio, pero había datos o asientos "
               "dañados.\n";
    text += describeValues(report) + describeEntries(report);
    if (salvage && report.entriesLost.empty() && report.entriesUnbalanced.empty() &&
        report.entriesIncomplete.empty())
        text += "Todos los asientos recuperados están completos y balanceados.\n";
    text += describeBookCheck(report);
    return text + "El original se conservó en " + report.keptOriginalPath + ".";
}

} // namespace jet
