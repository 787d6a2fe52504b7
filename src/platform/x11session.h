#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace platform {

template <class Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
XReply<Reply> Take(Reply* reply) {
    return XReply<Reply>(reply, &std::free);
}

// How a window's frame gets centred where the window asked to be.
enum class FramePlacement {
    // No window manager: a window has no frame, and stands where it asks to.
    Unmanaged,
    // The manager puts the frame's centre where the window's is when the window asks for centre
    // gravity (ICCCM): all managers we know but openbox.
    CentreGravity,
    // openbox moves a centre-gravity frame down by half its title bar, and mutter on XWayland
    // leaves the window where it asked to be and puts the frame around it; both tell the frame's
    // sides before the map when asked (EWMH), and at once: the program centres the frame itself.
    AskFrameFirst,
};

// What the program needs to know of the X server and its window manager, asked once.
struct X11Session {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t motifHints = XCB_ATOM_NONE;
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
    xcb_atom_t requestFrameExtents = XCB_ATOM_NONE;
    FramePlacement placement = FramePlacement::Unmanaged;
    // xfwm4 lets no edge of a window without the Motif resize function be dragged and still
    // maximises it, which it would not for a window of fixed size.
    bool managerHonoursMotifResize = false;
};

// The session when the windows are on X11, else none.
const X11Session* Session();

XReply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                          xcb_atom_t property, xcb_atom_t type,
                                          std::uint32_t longs);

}  // namespace platform
