// The Qt Gui application that fonts and PDF writing need, for programs without a window
// (zorv-cli, benchmarks): drawn offscreen, quiet about a missing session runtime folder.
#pragma once

#include <QGuiApplication>

#include <memory>

namespace zorv::report {

// A Gui application on the offscreen platform (unless QT_QPA_PLATFORM names another),
// or null when the process already has a Qt application. When XDG_RUNTIME_DIR is not set
// (a batch job, a service) a private folder of our own is given, so Qt does not warn on
// the error output. `name` must outlive the application.
std::unique_ptr<QGuiApplication> makeHeadlessGuiApplication(char* name);

} // namespace zorv::report
