// `zorv-cli report control`: the entry balancing control without a window. The typed
// entry numbers are checked as the window checks them (they must exist), the verdicts are
// built in the work tables and ContBala.Rpt of the program directory is rendered.
#include "cli/report_run.h"
#include "core/reports/balancing_control.h"

#include <ostream>

namespace zorv::cli {

namespace {

struct ControlArgs {
    QString fromEntry, toEntry, order;
    bool onlyProblems = false;

    bool applyFlag(const std::string& name) {
        return cli::applyFlag({{"--con-inconvenientes", &onlyProblems}}, name);
    }
    bool applyOption(const std::string& name, const QString& value) {
        return assignOption(
            {{"--asiento-desde", &fromEntry}, {"--asiento-hasta", &toEntry}, {"--ordenar", &order}},
            name, value);
    }
};

std::optional<ControlOrder> orderNamed(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n.isEmpty() || n == u"asiento") return ControlOrder::Entry;
    if (n == u"fecha") return ControlOrder::Date;
    if (n == u"comprobante") return ControlOrder::Voucher;
    return std::nullopt;
}

// A typed entry number: nothing for a blank one; false when it is not a number or no
// entry has it (the message is on `err`).
bool readEntry(const QString& text, std::optional<qint64>& number, BalancingControl& control,
               std::ostream& err) {
    if (text.trimmed().isEmpty()) return true;
    const auto n = wholeNumberOf(text, 0, 9999999);
    if (!n) {
        err << "El número de asiento es incorrecto\n";
        return false;
    }
    if (!control.entryExists(*n)) {
        err << "Número de Asiento Inexistente: " << *n << "\n";
        return false;
    }
    number = *n;
    return true;
}

int runControl(const ControlArgs& a, const ReportOptions& common, std::ostream& err) {
    BalancingControlRequest r;
    const auto order = orderNamed(a.order);
    if (!order) {
        err << "El orden debe ser fecha, comprobante o asiento\n";
        return kExitFailure;
    }
    r.order = *order;
    r.onlyProblems = a.onlyProblems;
    ReportSession session(common, err);
    BalancingControl control(session.exercise(), session.scratch(), session.ui());
    if (!readEntry(a.fromEntry, r.fromEntry, control, err) ||
        !readEntry(a.toEntry, r.toEntry, control, err))
        return kExitFailure;
    const ReportOutcome outcome = control.build(r, session.progress());
    return session.present(outcome, balancingControlHandOff(session.context().exerciseName()));
}

} // namespace

int runBalancingControlReport(const std::vector<std::string>& args, std::ostream& err) {
    ControlArgs a;
    return runReportVerb(args, a, runControl, err);
}

} // namespace zorv::cli
