#include "windowsystem.h"

#include <QByteArray>
#include <QCoreApplication>

#include "waylandsession.h"

namespace platform {

void ChooseWindowSystem() {
    const QByteArray chosen =
        WindowSystemFor([](const char* name) { return qgetenv(name); }, AskWaylandFrames);
    if (!chosen.isEmpty()) qputenv("QT_QPA_PLATFORM", chosen);
}

void PrepareWindowSystem() {}

void EndEventLoop(int exitCode) {
    QCoreApplication::exit(exitCode);
}

}  // namespace platform
