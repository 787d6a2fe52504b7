#include "tform.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace platform {

TForm::TForm(QWidget* parent) : QWidget(parent) {}

TForm::~TForm() = default;

void TForm::setVisible(bool visible) {
    // Placed before it appears, so the window never shows up elsewhere first.
    if (visible && isHidden()) centreOnDesktop();
    QWidget::setVisible(visible);
    if (visible) focusFirstControl();
}

void TForm::closeEvent(QCloseEvent* event) {
    emit closing();
    // The close always goes through: the window hides, whatever the handlers did.
    event->accept();
}

void TForm::centreOnDesktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // All monitors taken together, not just the one the window happens to be on.
    const QRect desktop = screen->virtualGeometry();
    // A native window knows its frame, where the platform tells it before the window is mapped.
    create();
    const QSize frame = frameGeometry().size();
    move(desktop.x() + (desktop.width() - frame.width()) / 2,
         desktop.y() + (desktop.height() - frame.height()) / 2);
}

void TForm::focusFirstControl() {
    // Without a window manager the window may never be activated, so pick the control now.
    if (focusWidget()) return;
    for (QWidget* control = nextInFocusChain(); control && control != this;
         control = control->nextInFocusChain()) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() &&
            control->isVisibleTo(this)) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace platform
