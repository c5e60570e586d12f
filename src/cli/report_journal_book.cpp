// `zorv-cli report diario` and `report copiativo`: the journal book without a window. The
// work table of the Diario (entries in number order) or of the Diario Copiativo (date
// order, renumbered), rendered with Diario_A4.Rpt or Diario_Carta.Rpt of the data root.
#include "cli/report_run.h"
#include "core/common/formats.h"
#include "core/reports/journal_book.h"

#include <ostream>

namespace zorv::cli {

namespace {

// Serves both `report diario` and `report copiativo` with one argument type and one run function;
// the copiativo field is set from the verb name before parsing. runJournalBook checks the initial
// folio before any database is opened. journalRequest then resolves the dates and the entry range.
// JournalBook builds the table, and the hand-off receives the paper, the resolved period as text,
// the company CUIT and the folio.
struct JournalBookArgs {
    bool copiativo = false;
    QString from, to, fromEntry, toEntry, firstNumber, firstFolio;
    bool grouping = false, carta = false;

    bool applyFlag(const std::string& name) {
        return cli::applyFlag({{"--agrupados", &grouping}, {"--carta", &carta}}, name);
    }
    bool applyOption(const std::string& name, const QString& value) {
        return assignOption({{"--desde", &from},
                             {"--hasta", &to},
                             {"--asiento-desde", &fromEntry},
                             {"--asiento-hasta", &toEntry},
                             {"--comenzar-en", &firstNumber},
                             {"--folio-inicial", &firstFolio}},
                            name, value);
    }
};

std::optional<JournalBookRequest> journalRequest(const JournalBookArgs& a, ReportSession& s,
                                                 std::ostream& err) {
    const auto from = periodDate(a.from, s.exercise(), "EjerFecha1");
    const auto to = periodDate(a.to, s.exercise(), "EjerFecha2");
    if (!from || !to) {
        err << "La fecha es incorrecta\n";
        return std::nullopt;
    }
    // Omitted bounds cover every entry: from 0 up to 9999999. A negative or non-numeric text, or
    // anything above 9999999, is refused.
    const auto fromEntry = wholeNumberOf(a.fromEntry, 0, 9999999);
    const auto toEntry = wholeNumberOf(a.toEntry, 9999999, 9999999);
    // Without --comenzar-en the numbering starts at 1.
    const auto first = wholeNumberOf(a.firstNumber, 1, 9999999);
    if (!fromEntry || !toEntry || !first) {
        err << "El número de asiento es incorrecto\n";
        return std::nullopt;
    }
    JournalBookRequest r;
    r.from = *from;
    r.to = *to;
    r.fromEntry = *fromEntry;
    r.toEntry = *toEntry;
    r.groupingEntries = a.grouping;
    r.copiativo = a.copiativo;
    r.firstNumber = *first;
    return r;
}

int runJournalBook(const JournalBookArgs& a, const ReportOptions& common, std::ostream& err) {
    // Checked before ReportSession is built, so a bad folio fails without opening the exercise.
    // Omitted, it is 1. Because 0 is refused, the accepted range is 1 to 999999.
    const auto folio = wholeNumberOf(a.firstFolio, 1, 999999);
    if (!folio || *folio == 0) {
        err << "El folio inicial es incorrecto\n";
        return kExitFailure;
    }
    ReportSession session(common, err);
    const auto r = journalRequest(a, session, err);
    if (!r) return kExitFailure;
    const QString cuit = companyCuit(session.exercise());
    const ReportOutcome outcome = JournalBook(session.exercise(), session.scratch(), session.ui())
                                      .build(*r, session.progress());
    // The period is formatted from the resolved request, so defaulted dates still show in the
    // heading. --carta selects Carta paper; otherwise A4 is used.
    return session.present(
        outcome, journalBookHandOff(session.context().exerciseName(), a.copiativo,
                                    a.carta ? JournalPaper::Carta : JournalPaper::A4,
                                    formatDate(r->from), formatDate(r->to), cuit, int(*folio)));
}

} // namespace

int runJournalBookReport(const std::vector<std::string>& args, std::ostream& err) {
    JournalBookArgs a;
    // args[0] is the verb name, which parseReportArgs skips. "copiativo" selects the copiativo
    // book, and any other name gives the diario.
    a.copiativo = !args.empty() && args[0] == "copiativo";
    return runReportVerb(args, a, runJournalBook, err);
}

} // namespace zorv::cli
