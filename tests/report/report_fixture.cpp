// The report-engine test fixtures.
#include "report_fixture.h"

#include "core/common/user_settings.h"
#include "jet/database.h"

#include "report/headless_gui.h"

#include <QFile>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace zorv::test {

// Creates Temporal.mdb in the fixture's own folder, holding an eight-column Informe table, and
// inserts all rows inside one transaction.
ScratchTable::ScratchTable(const std::vector<LedgerRow>& rows)
    : m_path(m_dir.file("Temporal.mdb")) {
    auto db = jet::Database::open(
        m_path,
        {.password = UserSettings::defaultDatabasePassword().toStdString(), .create = true});
    db->execute("Create Table Informe (Cuenta TEXT(8), Nombre TEXT(40), Fecha TEXT(10), "
                "Asiento TEXT(9), Comentario TEXT(50), Debe DOUBLE, Haber DOUBLE, Saldo DOUBLE)");
    // The values are positional, so they must follow the column order of the Create Table above.
    jet::Prepared insert = db->prepare("INSERT INTO Informe VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    db->beginTransaction();
    for (const LedgerRow& r : rows)
        insert.execute({jet::Value::text(r.cuenta), jet::Value::text(r.nombre),
                        jet::Value::text(r.fecha), jet::Value::text(r.asiento),
                        jet::Value::text(r.comentario), jet::Value::dbl(r.debe),
                        jet::Value::dbl(r.haber), jet::Value::dbl(r.saldo)});
    db->commit();
}

QString ScratchTable::writeTemplate(const QString& text, const std::string& name) const {
    const QString path = QString::fromStdString(m_dir.file(name));
    QFile file(path);
    // If the file cannot be opened, nothing is written, but the path is still returned.
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
    return path;
}

// Fills in only the template, database, password and table name; every other field keeps its
// default.
report::ReportRequest ScratchTable::request(const QString& templatePath) const {
    report::ReportRequest r;
    r.templatePath = templatePath;
    r.databasePath = QString::fromStdString(m_path);
    r.password = UserSettings::defaultDatabasePassword().toStdString();
    r.tableName = QStringLiteral("Informe");
    return r;
}

std::vector<LedgerRow> ledgerRows(int accounts, int count) {
    std::vector<LedgerRow> rows;
    for (int i = 0; i < count; ++i) {
        // Integer division spreads the rows over the accounts in equal runs. With 40 accounts and
        // 66000 rows, rows 0 to 1649 get account 0 (cuenta 1101), and row 1650 starts 1102.
        const int account = i * accounts / count;
        LedgerRow r;
        r.cuenta = std::to_string(1101 + account);
        r.nombre = "Cuenta " + std::to_string(account + 1);
        // The day cycles from 1 to 28 and is zero-padded: row 8 gives "09/03/24" and row 27 gives
        // "28/03/24".
        r.fecha = (i % 28 + 1 < 10 ? "0" : "") + std::to_string(i % 28 + 1) + "/03/24";
        r.asiento = std::to_string(i + 1);
        r.comentario = "Movimiento " + std::to_string(i + 1);
        // Even rows are debits of 1000.5 + i and odd rows are credits of 250.25 × i. Saldo is each
        // row's own difference, not a running total.
        r.debe = i % 2 == 0 ? 1000.5 + i : 0;
        r.haber = i % 2 == 0 ? 0 : 250.25 * i;
        r.saldo = r.debe - r.haber;
        rows.push_back(r);
    }
    return rows;
}

QString sampleTemplatePath() {
    return QStringLiteral(ZORV_SOURCE_DIR "/templates/Muestra.Rpt");
}

namespace {

// Short tags for the dump below. "?" covers any value outside the listed kinds.
const char* kindName(report::SectionKind kind) {
    using report::SectionKind;
    switch (kind) {
    case SectionKind::ReportHeader:
        return "RH";
    case SectionKind::PageHeader:
        return "PH";
    case SectionKind::GroupHeader:
        return "GH";
    case SectionKind::Detail:
        return "D";
    case SectionKind::GroupFooter:
        return "GF";
    case SectionKind::PageFooter:
        return "PF";
    case SectionKind::ReportFooter:
        return "RF";
    }
    return "?";
}

} // namespace

// Writes one header line per page, then one line per band: its tag followed by its text items
// joined with " | ". Non-text items are skipped, so a band without text shows only its tag and
// colon.
std::string dumpPages(const std::vector<report::LaidOutPage>& pages) {
    std::ostringstream out;
    for (const report::LaidOutPage& page : pages) {
        out << "== página " << page.number << "\n";
        for (const report::PlacedBand& band : page.bands) {
            out << kindName(band.kind) << ":";
            const char* separator = " ";
            for (const report::PlacedItem& item : band.items) {
                if (item.kind != report::PlacedItem::Text) continue;
                out << separator << item.text.toStdString();
                separator = " | ";
            }
            out << "\n";
        }
    }
    return out.str();
}

void ensureGuiApplication() {
    // Both are static locals, so the application is built once on the first call and kept, and the
    // name array lives as long as the application built from it.
    static char name[] = "report_tests";
    static std::unique_ptr<QGuiApplication> app = report::makeHeadlessGuiApplication(name);
}

std::string pdfText(const std::string& pdfPath) {
    // -layout keeps the page's column positions, and "-" sends the text to standard output, which
    // is read through the pipe.
    const std::string command = "pdftotext -layout '" + pdfPath + "' -";
    // pclose closes the pipe when the function returns. If popen fails, the pointer is null, the
    // loop never runs, and the result is empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    std::array<char, 4096> buffer;
    while (pipe && std::fgets(buffer.data(), int(buffer.size()), pipe.get()))
        text += buffer.data();
    return text;
}

std::string readFile(const std::string& path) {
    // Reads the whole file as bytes. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace zorv::test
