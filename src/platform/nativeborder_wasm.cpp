#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "nativeborder.h"

namespace platform {

void SetSingleBorder(QWidget* window) {
    // The page's windows have no edges to drag; a window of fixed size has nothing to maximise,
    // and keeps its title and close box.
    window->setFixedSize(window->size());
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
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
    // a window of fixed size was fixed at the page's size that it had been given
    if (window->minimumSize() == window->maximumSize()) window->setFixedSize(designed);
    show();
    // The title bar takes its height in the page only once it is shown: the whole frame, now
    // known, is centred in the page.
    const QMargins frame = FrameMarginsBeforeShowing(window);
    QRect outer(QPoint(), designed.grownBy(frame));
    outer.moveCenter(window->screen()->geometry().center());
    window->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), designed));
}

}  // namespace platform
