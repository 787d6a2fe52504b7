#include "windowsystem.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdio>

#include "waylandsession.h"

namespace platform {

bool CheckDisplay(const char* programName, const char* programPath) {
#ifdef __linux__
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
                     "%s: no display to show the windows on; run it under Xvfb, e.g. "
                     "xvfb-run -a %s\n",
                     programName, programPath && *programPath ? programPath : programName);
        return false;
    }
#else
    (void)programName;
    (void)programPath;
#endif
    return true;
}

void ChooseWindowSystem() {
    const QByteArray chosen =
        WindowSystemFor([](const char* name) { return qgetenv(name); }, AskWaylandFrames);
    if (!chosen.isEmpty()) qputenv("QT_QPA_PLATFORM", chosen);
}

// A desktop's own faces serve: its font configuration resolves the families by itself.
void PrepareWindowSystem(const QStringList& /*families*/, const QString& /*carried*/) {}

void EndEventLoop(int exitCode) {
    QCoreApplication::exit(exitCode);
}

}  // namespace platform
