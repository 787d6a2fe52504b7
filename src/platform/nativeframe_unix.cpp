#include <QWidget>
#include <QWindow>

#include "nativeframe.h"
#include "waylandframe.h"
#include "x11border.h"
#include "x11centreaftermap.h"
#include "x11centregravity.h"
#include "x11frameextents.h"
#include "x11session.h"

// Where Qt's platform is X11, each job is the file of its name; on Wayland and offscreen, what
// Qt gives comes closest.
namespace platform {

void SetSingleBorder(QWidget* window) {
    if (const X11Session* session = Session()) {
        SetX11SingleBorder(window, *session);
        return;
    }
    // Where the window system has no such border, a window of fixed size comes closest.
    window->setFixedSize(window->size());
}

QMargins FrameMarginsBeforeShowing(QWidget* window) {
    const X11Session* session = Session();
    if (!session) {
        const QWindow* handle = window->windowHandle();
        return handle ? handle->frameMargins() : QMargins();
    }
    // Without a manager there is no frame; most managers centre it themselves (ShowFrameCentred).
    // Asked before the map, shown on openbox 3.6 and mutter 43's XWayland (Debian 12, Qt 6.4):
    // without it test_under_each_window_manager_the_walk_ends_by_the_results_close_box[openbox]
    // and test_the_intro_as_the_compositor_has_it[mutter] fail.
    if (session->placement != FramePlacement::AskFrameFirst) return {};
    return AskFrameExtentsBeforeMap(window, *session);
}

void ShowFrameCentred(QWidget* window, const std::function<void()>& show) {
    const X11Session* session = Session();
    if (!session) {
        show();
        AllowForToolkitFrame(window);
        return;
    }
    if (session->placement == FramePlacement::Unmanaged) {
        show();
        return;
    }
    // A manager that has not told the frame's sides by now is left to centre it by gravity.
    QMargins told;
    const bool frameTold = session->placement == FramePlacement::AskFrameFirst &&
                           ReadFrameExtents(*session, static_cast<xcb_window_t>(window->winId()),
                                            window->devicePixelRatioF(), told);
    CentreOnceFramedAfterMap(window, *session);
    if (frameTold) {
        show();
    } else {
        ShowWithCentreGravity(window, *session, show);
    }
}

}  // namespace platform
