// Fixtures of the report-engine tests: a scratch database with a work table filled from a
// few rows, templates written to files, and the laid-out pages as comparable text.
#pragma once

#include "report/page_model.h"
#include "report/report_engine.h"
#include "support/temp_dir.h"

#include <QString>

#include <string>
#include <vector>

namespace zorv::test {

// A row of the sample work table (the columns of templates/Muestra.Rpt).
struct LedgerRow {
    std::string cuenta;
    std::string nombre;
    std::string fecha;
    std::string asiento;
    std::string comentario;
    double debe = 0;
    double haber = 0;
    double saldo = 0;
};

// A scratch database holding the work table `Informe` with `rows`, in that order.
class ScratchTable {
public:
    explicit ScratchTable(const std::vector<LedgerRow>& rows);
    const std::string& path() const { return m_path; }
    const TempDir& dir() const { return m_dir; }
    // Writes `text` as a template file in the folder and returns its path.
    QString writeTemplate(const QString& text, const std::string& name = "Prueba.Rpt") const;
    // A request for `templatePath` over this database.
    report::ReportRequest request(const QString& templatePath) const;

private:
    TempDir m_dir;
    std::string m_path;
};

// `count` rows over `accounts` accounts, amounts growing with the row number.
std::vector<LedgerRow> ledgerRows(int accounts, int count);

// The template of the repository that the tests print.
QString sampleTemplatePath();

// Pages as text: "== página N" then one line per band, "kind: text | text ...".
std::string dumpPages(const std::vector<report::LaidOutPage>& pages);

// The Qt application every renderer needs (offscreen), made once.
void ensureGuiApplication();

// The text of a PDF as `pdftotext -layout` reads it.
std::string pdfText(const std::string& pdfPath);

std::string readFile(const std::string& path);

} // namespace zorv::test
