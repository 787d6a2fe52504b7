#include "tform.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>

#include "nativeframe.h"

namespace platform {

namespace {

// Assistive technology announces our windows as windows, not as anonymous panes: Qt gives a
// plain widget's window no such role. Shown on Qt 6.4 with at-spi2-core 2.46 (Debian 12): without
// the factory test_a_screen_reader_user_answers_the_questionnaire fails.
QAccessibleInterface* AccessibleForm(const QString& /*className*/, QObject* object) {
    auto* form = qobject_cast<TForm*>(object);
    return form && form->isWindow() ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(AccessibleForm);
        return true;
    }();
    (void)factoryInstalled;
}

TForm::~TForm() = default;

void TForm::setBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
}

void TForm::setVisible(bool visible) {
    if (visible && isHidden()) {
        // The native window is made now, so its border and place are set before it appears.
        create();
        if (borderStyle_ == bsSingle && !borderApplied_) {
            SetSingleBorder(this);
            borderApplied_ = true;
        }
        centreOnDesktop();
        ShowFrameCentred(this, [this] { QWidget::setVisible(true); });
    } else {
        QWidget::setVisible(visible);
    }
    if (visible) focusFirstControl();
}

void TForm::closeEvent(QCloseEvent* event) {
    Q_EMIT closing();
    // The close always goes through: the window hides, whatever the handlers did.
    event->accept();
}

void TForm::centreOnDesktop() {
    const QRect place = FrameCentredPlace(size(), FrameMarginsBeforeShowing(this));
    if (!place.isNull()) setGeometry(place);
}

void TForm::focusFirstControl() {
    // Without a window manager the window may never be activated, so pick the control now; Qt
    // picks the same one when a window is activated. No test fails without it (Debian 12, Qt 6.4):
    // every test that types gives the window the keyboard first, as a window manager does.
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
