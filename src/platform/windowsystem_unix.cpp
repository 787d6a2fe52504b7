#include <QByteArray>
#include <QLibraryInfo>
#include <QtGlobal>
#include <cstdio>
#include <optional>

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
    const auto variable = [](const char* name) { return qgetenv(name); };
    // the compositor asked once at most, whichever choice needs its answer first
    std::optional<WaylandFrames> answer;
    const auto askCompositor = [&answer] {
        if (!answer) answer = AskWaylandFrames();
        return *answer;
    };
    const QByteArray chosen = WindowSystemFor(variable, askCompositor);
    if (LeaveTitleBarsToCompositor(variable, chosen, QLibraryInfo::version(), askCompositor)) {
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    }
    if (!chosen.isEmpty()) qputenv("QT_QPA_PLATFORM", chosen);
}

}  // namespace platform
