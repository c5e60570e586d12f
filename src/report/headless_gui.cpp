// The Gui application of the programs without a window.
#include "report/headless_gui.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace zorv::report {

namespace {

void provideRuntimeFolder() {
    // An existing setting is kept as it is.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const std::string folder = "/tmp/zorv-runtime-" + std::to_string(getuid());
    // The result is ignored because the folder may already exist; ownership is checked next.
    mkdir(folder.c_str(), 0700);
    struct stat info {};
    // A folder that another user created first is never adopted.
    if (stat(folder.c_str(), &info) != 0 || info.st_uid != getuid()) return;
    chmod(folder.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(folder));
}

} // namespace

std::unique_ptr<QGuiApplication> makeHeadlessGuiApplication(char* name) {
    if (QCoreApplication::instance()) return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    provideRuntimeFolder();
    // Static because QGuiApplication keeps the argc and argv it was given for as long as it lives;
    // `argv[0]` is set again on each call, since the array is initialised only once.
    static int argc = 1;
    static char* argv[] = {name, nullptr};
    argv[0] = name;
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace zorv::report
