#include "x11border.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <cstdint>

namespace platform {

void SetX11SingleBorder(QWidget* window, const X11Session& session) {
    // Where the manager would let the edges be dragged or another program resize the window,
    // a fixed size is what it honours.
    if (session.managerHonoursMotifResize) {
        window->setMinimumSize(window->size());
    } else {
        window->setFixedSize(window->size());
    }
    // The Motif hints: which functions the window manager offers and which decorations it draws.
    enum : std::uint32_t { kFunctions = 1, kDecorations = 2 };
    // No resize function (2), so the window manager lets no edge be dragged.
    enum : std::uint32_t { kMove = 4, kMinimise = 8, kMaximise = 16, kClose = 32 };
    enum : std::uint32_t {
        kBorder = 2,
        kTitle = 8,
        kMenu = 16,
        kMinimiseBox = 32,
        kMaximiseBox = 64
    };
    const std::uint32_t hints[5] = {kFunctions | kDecorations,
                                    kMove | kMinimise | kMaximise | kClose,
                                    kBorder | kTitle | kMenu | kMinimiseBox | kMaximiseBox, 0, 0};
    xcb_change_property(session.connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), session.motifHints,
                        session.motifHints, 32, 5, hints);
    xcb_flush(session.connection);
}

}  // namespace platform
