#include <QByteArray>
#include <QtGlobal>
#include <cstdio>

#include "waylandsession.h"
#include "windowsystem.h"

namespace platform {

bool CheckDisplay(const char* programName, const char* programPath) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
                     "%s: no display to show the windows on; run it under Xvfb, e.g. "
                     "xvfb-run -a %s\n",
                     programName, programPath && *programPath ? programPath : programName);
        return false;
    }
    return true;
}

void ChooseWindowSystem() {
    const QByteArray chosen =
        WindowSystemFor([](const char* name) { return qgetenv(name); }, AskWaylandFrames);
    if (!chosen.isEmpty()) qputenv("QT_QPA_PLATFORM", chosen);
}

}  // namespace platform
