#include "windowsystem.h"

#include <QCoreApplication>

namespace platform {

void PrepareWindowSystem() {}

void EndEventLoop(int exitCode) {
    QCoreApplication::exit(exitCode);
}

}  // namespace platform
