#include <emscripten/emscripten.h>

#include <QFont>
#include <QFontDatabase>
#include <QString>

#include "windowsystem.h"

namespace platform {

void ChooseWindowSystem() {
    // A page has the one window system.
}

void PrepareWindowSystem() {
    // The browser hands the toolkit none of the system's faces: the page brings Arial's metrics.
    for (const char* face : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"}) {
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + QLatin1String(face));
    }
    // As the desktop's font configuration does, so a style sheet's "Arial" finds the same face.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

void EndEventLoop(int exitCode) {
    // The page's event loop never returns to main(); the page hears of the end from the runtime.
    emscripten_force_exit(exitCode);
}

}  // namespace platform
