#include "waylandframe.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>

namespace platform {

// A Wayland compositor takes a window's size limits for its whole surface, the toolkit's own
// title bar and borders included, while Qt 6.4 passes the inside's limits on: a window of fixed
// size may grow by that frame, which it has only once shown, or the compositor squeezes it.
// Qt 6.8's Wayland plugin adds the frame itself, and growing it here would let it grow twice.
// Shown on Qt 6.4 under weston 10 (Debian 12): without the room e2e
// test_the_intro_as_the_compositor_has_it[weston] finds the surface larger than its limits.
void AllowForToolkitFrame(QWidget* window) {
    const QWindow* handle = window->windowHandle();
    if (QGuiApplication::platformName() != QLatin1String("wayland") || !handle ||
        window->minimumSize() != window->maximumSize() ||
        QLibraryInfo::version() >= QVersionNumber(6, 8)) {
        return;
    }
    window->setMaximumSize(window->minimumSize().grownBy(handle->frameMargins()));
}

}  // namespace platform
