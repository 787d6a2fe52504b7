#include <emscripten/bind.h>
#include <emscripten/emscripten.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QString>
#include <string>

#include "windowsystem.h"

namespace platform {

namespace {

// The page hands over what the browser pastes: the focused edit takes it as typed in there,
// through its own rules (a single-line edit keeps the first line).
void PasteIntoFocusedEdit(const std::string& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        edit->insert(QString::fromStdString(text));
    }
}

}  // namespace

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

EMSCRIPTEN_BINDINGS(project1_page) {
    emscripten::function("project1_paste", &platform::PasteIntoFocusedEdit);
}
