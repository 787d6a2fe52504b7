#include <QRect>
#include <QWidget>
#include <QWindow>

#include "nativeborder.h"

namespace platform {

void SetSingleBorder(QWidget* window) {
    // The page's windows have no edges to drag; a window of fixed size has nothing to maximise.
    window->setFixedSize(window->size());
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

QMargins FrameMarginsBeforeShowing(QWidget* window) {
    // The toolkit draws the title bar and border in the page and knows them once the window exists.
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void ShowFrameCentred(QWidget* window, const std::function<void()>& show) {
    // The toolkit would fill the page with every window shown; ours keep their designed size.
    window->setWindowState(window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
    const QPoint frameCentre =
        window->geometry().marginsAdded(FrameMarginsBeforeShowing(window)).center();
    show();
    // The title bar takes its height in the page only once it is shown: put the whole frame,
    // now known, back where the centred one was asked for.
    const QMargins frame = FrameMarginsBeforeShowing(window);
    QRect outer(QPoint(), window->size().grownBy(frame));
    outer.moveCenter(frameCentre);
    window->move(outer.topLeft() + QPoint(frame.left(), frame.top()));
}

}  // namespace platform
