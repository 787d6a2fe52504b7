#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "nativeborder.h"

namespace platform {

void SetSingleBorder(QWidget* window) {
    // The page's windows have no edges to drag; a window of fixed size has nothing to maximise.
    window->setFixedSize(window->size());
}

QMargins FrameMarginsBeforeShowing(QWidget* window) {
    // The toolkit draws the title bar and border in the page and knows them once the window exists.
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void ShowFrameCentred(QWidget* window, const std::function<void()>& show) {
    // The toolkit shows every window filling the page (maximised), the designed size kept only as
    // the window's normal geometry; ours keep that size.
    const QSize designed = window->normalGeometry().size();
    window->setWindowState(window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
    // A window of fixed size was fixed at the page's size that it had been given; its title bar
    // loses the maximise box only now, as one changed while the window filled the page shows
    // no title.
    if (window->minimumSize() == window->maximumSize()) {
        window->setFixedSize(designed);
        window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    }
    show();
    // The title bar takes its height in the page only once it is shown: the whole frame, now
    // known, is centred in the page.
    const QMargins frame = FrameMarginsBeforeShowing(window);
    QRect outer(QPoint(), designed.grownBy(frame));
    outer.moveCenter(window->screen()->geometry().center());
    window->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), designed));
}

}  // namespace platform
