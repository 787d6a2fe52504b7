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
    // gravity (ICCCM): xfwm4, mutter and KWin on X11; where one places the frame otherwise, the
    // window is moved once after the map.
    CentreGravity,
    // openbox moves a centre-gravity frame down by half its title bar, and mutter and KWin on
    // XWayland leave the window where it asked to be and put the frame around it. Each is asked
    // for the frame's sides before the map (EWMH), and the program centres the frame itself where
    // they are told: openbox and mutter 43 tell them at once, mutter 48 only after the map and
    // KWin only now and then, so there the window has centre gravity and is moved after the map.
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
