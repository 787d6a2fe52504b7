#include "nativeframe.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

QRect FrameCentredPlace(const QSize& size, const QMargins& frame) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    // All monitors taken together, not just the one the window happens to be on.
    const QRect desktop = screen->virtualGeometry();
    const QSize outer = size.grownBy(frame);
    const QPoint frameTopLeft(desktop.x() + (desktop.width() - outer.width()) / 2,
                              desktop.y() + (desktop.height() - outer.height()) / 2);
    return QRect(frameTopLeft + QPoint(frame.left(), frame.top()), size);
}

}  // namespace platform
