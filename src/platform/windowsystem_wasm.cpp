#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <QtGui/private/qaccessiblebridgeutils_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QString>
#include <QWindow>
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

// The name a screen reader speaks for each of the program's windows and controls, by the id of
// its element in the page's accessibility layer. The toolkit writes a name into its element as
// markup, and not at all into a check box's or an edit's; the page gives each element its name
// as plain text from here (index.html).
emscripten::val AccessibleNames() {
    emscripten::val names = emscripten::val::object();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            if (!accessible) continue;
            names.set(QAccessibleBridgeUtils::accessibleId(accessible).toStdString(),
                      accessible->text(QAccessible::Name).toStdString());
        }
    }
    return names;
}

// Once a screen reader's user turns on the page's accessibility, the toolkit's page layer makes
// an element for each control an event concerns, inside the element of the control's window. A
// window being shown for the first time has its window but not yet its element; the toolkit
// activates it from inside its making, and the focus moved to one of its controls would be looked
// up in an element not there (a fault of the toolkit's page layer, which then stops the program).
// Such an event is dropped: the window's controls are shown, and made in the page, a moment later.
void NotifyPageAccessibility(QAccessibleEvent* event) {
    QAccessibleInterface* accessible = event->accessibleInterface();
    if (accessible) {
        const QWindow* window = accessible->window();
        if (!window && accessible->parent()) window = accessible->parent()->window();
        if (window && !window->handle()) return;
    }
    if (QPlatformAccessibility* page =
            QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        page->notifyAccessibilityUpdate(event);
    }
}

}  // namespace

bool CheckDisplay(const char* /*programName*/, const char* /*programPath*/) {
    // The page is the display.
    return true;
}

void ChooseWindowSystem() {
    // A page has the one window system.
}

void PrepareWindowSystem(const QStringList& families, const QString& carried) {
    // The browser hands the toolkit none of the system's faces: the page brings the program's own.
    const QDir faces(carried);
    for (const QString& face : faces.entryList(QDir::Files)) {
        QFontDatabase::addApplicationFont(faces.filePath(face));
    }
    // As a desktop's font configuration does: a style sheet naming the first family finds the rest.
    if (families.size() > 1) QFont::insertSubstitutions(families.first(), families.mid(1));
    QAccessible::installUpdateHandler(NotifyPageAccessibility);
}

void EndEventLoop(int exitCode) {
    // The page's event loop never returns to main(); the page hears of the end from the runtime.
    emscripten_force_exit(exitCode);
}

}  // namespace platform

EMSCRIPTEN_BINDINGS(project1_page) {
    emscripten::function("project1_paste", &platform::PasteIntoFocusedEdit);
    emscripten::function("project1_accessible_names", &platform::AccessibleNames);
}
