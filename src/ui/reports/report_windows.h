// Plugs the report windows into the main window: "ledger" and "groupedEntriesLedger" open
// the ledger window (frmInfMayor) in its two modes, "chartListing" the chart listing
// (frmInfPlanDeCuentasGlobal); every report shares one viewer (CR10).
#pragma once

#include "core/common/interaction.h"
#include "core/exercise/exercise_context.h"
#include "ui/mail/mail_window.h"
#include "ui/report/report_viewer.h"
#include "ui/shell/window_registry.h"

namespace zorv::ui {

// The windows work on the exercise open when they are made; without one (or without the
// scratch database) they do not open. `mail` opens the mail window for the viewer's
// "Enviar x Mail" (none: that menu stays disabled). `context` and `ui` must outlive the
// registry's windows.
// The viewer's "Enviar x Mail" through the mail window (frmEnviarCorreo); what
// `services` refers to must outlive the viewer.
ReportViewer::MailOpener mailWindowOpener(MailWindowServices services);

void registerReportWindows(WindowRegistry& registry, ExerciseContext& context, Interaction& ui,
                           ReportViewer::MailOpener mail = {});

} // namespace zorv::ui
