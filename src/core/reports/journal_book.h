// The journal book (Libro Diario): the entries of a date and number range, each as its
// debit lines followed by its credit lines, in the work table `Informe` for
// Diario_A4.Rpt or Diario_Carta.Rpt. The Diario keeps the entries' own numbers in number
// order; the Diario Copiativo prints them in date order, numbered from a starting number,
// the opening entry first.
#pragma once

#include "core/common/interaction.h"
#include "core/reports/report_build.h"
#include "jet/value.h"

#include <QString>

namespace jet {
class Database;
}

namespace zorv {

enum class JournalPaper { A4, Carta };

struct JournalBookRequest {
    jet::DateTime from;
    jet::DateTime to;
    qint64 fromEntry = 0; // a blank field is 0 and 9999999
    qint64 toEntry = 9999999;
    bool groupingEntries = false; // "Asientos Agrupados"
    bool copiativo = false;       // "Renumerar asientos en la impresión (COPIATIVO)"
    qint64 firstNumber = 1;       // "Comenzar del Nro. de Asiento"
};

class JournalBook {
public:
    // Everything must outlive the object.
    JournalBook(jet::Database& exercise, jet::Database& scratch, Interaction& ui);

    // Drops and fills `Informe`:
    //  - entries whose header date lies in the period and whose number lies in the range,
    //    passing the grouping filter; the Diario in number order, the copiativo in date
    //    and number order after the opening entry (AsiAper; 0 or Null is entry 1), which
    //    comes first when its date lies in the period, whatever the range and the filter;
    //  - per entry, its lines in line order: first those with a debit (or with neither
    //    amount), then those with a credit (or with neither); a line with both amounts is
    //    printed on both sides; lines without an account are left out;
    //  - the copiativo numbers the entries from `firstNumber` on, one each, an entry
    //    without lines included.
    // A read that fails goes through the retry rule: the book is never printed with
    // entries missing (Failed when the user cancels).
    ReportOutcome build(const JournalBookRequest& request, Progress& progress);

private:
    ReportOutcome fill(const JournalBookRequest& request, WorkTableBuild& build);

    jet::Database& m_exercise;
    jet::Database& m_scratch;
    Interaction& m_ui;
};

// What the viewer gets: the title ("Diario" or "Diario Copiativo"), Diario_A4.Rpt or
// Diario_Carta.Rpt of the data root, and the formulas: company, title ("DIARIO" or
// "DIARIO COPIATIVO"), the period ("Desde ... Hasta ..."), the CUIT and the first folio.
ReportHandOff journalBookHandOff(const QString& exerciseName, bool copiativo, JournalPaper paper,
                                 const QString& fromDate, const QString& toDate,
                                 const QString& cuit, int firstFolio);

// The company's CUIT as the options keep it ("" when there is none).
QString companyCuit(jet::Database& exercise);

} // namespace zorv
