#include "tform.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>

#include "nativeframe.h"

namespace platform {

namespace {

// Assistive technology announces our windows as windows, not as anonymous panes.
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
    emit closing();
    // The close always goes through: the window hides, whatever the handlers did.
    event->accept();
}

void TForm::centreOnDesktop() {
    const QRect place = FrameCentredPlace(size(), FrameMarginsBeforeShowing(this));
    if (!place.isNull()) setGeometry(place);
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
