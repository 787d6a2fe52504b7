#include "x11session.h"

#include <QByteArray>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

namespace {

// The X server's connection when the windows are on X11, else none.
xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

std::optional<std::uint32_t> FirstLong(const XReply<xcb_get_property_reply_t>& reply) {
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return std::nullopt;
    }
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

X11Session Ask(xcb_connection_t* connection) {
    enum { kMotif, kExtents, kRequest, kSupported, kCheck, kName, kUtf8, kCount };
    static constexpr std::array<const char*, kCount> kNames = {
        "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS",       "_NET_REQUEST_FRAME_EXTENTS",
        "_NET_SUPPORTED",  "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME",
        "UTF8_STRING"};
    // All requests first, then the replies: one round trip to the server.
    std::array<xcb_intern_atom_cookie_t, kCount> cookies{};
    for (std::size_t k = 0; k < kCount; ++k) {
        cookies[k] = xcb_intern_atom(connection, 0,
                                     static_cast<std::uint16_t>(std::strlen(kNames[k])), kNames[k]);
    }
    std::array<xcb_atom_t, kCount> atoms{};
    for (std::size_t k = 0; k < kCount; ++k) {
        const auto reply = Take(xcb_intern_atom_reply(connection, cookies[k], nullptr));
        atoms[k] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    X11Session session;
    session.connection = connection;
    session.motifHints = atoms[kMotif];
    session.frameExtents = atoms[kExtents];
    session.requestFrameExtents = atoms[kRequest];
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return session;
    session.root = screen->root;
    const auto manager =
        FirstLong(Property(connection, session.root, atoms[kCheck], XCB_ATOM_WINDOW, 1));
    if (!manager) return session;
    QByteArray name;
    if (const auto named = Property(connection, *manager, atoms[kName], atoms[kUtf8], 64);
        named && named->format == 8) {
        name = QByteArray(static_cast<const char*>(xcb_get_property_value(named.get())),
                          xcb_get_property_value_length(named.get()));
    }
    // By name, as no manager publishes whether it honours the Motif hints. Shown on xfwm4 4.18:
    // with a fixed size it offers no maximise, and under xfwm4 both
    // test_the_intros_edges_cannot_be_dragged_while_the_questionnaires_can and
    // test_a_maximised_window_keeps_its_controls_in_place fail.
    session.managerHonoursMotifResize = name == "Xfwm4";
    session.placement = FramePlacement::CentreGravity;
    // The X server is taken for XWayland where the session hands down a Wayland socket: its
    // manager names itself as on X11 (mutter, KWin) and places windows otherwise. Shown on mutter
    // 43's XWayland (Debian 12, Qt 6.4): without the guess
    // test_the_intro_as_the_compositor_has_it[mutter] fails.
    const bool xwayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // openbox by name, as nothing in EWMH says how a manager applies a window's gravity, and it
    // moves a centre-gravity frame down by half its title bar (shown on openbox 3.6; the tests
    // that fail without asking it first are named in nativeframe_unix.cpp).
    if (name == "Openbox" || xwayland) {
        const auto supported =
            Property(connection, session.root, atoms[kSupported], XCB_ATOM_ATOM, 4096);
        if (supported && supported->format == 32) {
            const auto* begin =
                static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
            const auto* end = begin + xcb_get_property_value_length(supported.get()) / 4;
            if (std::find(begin, end, atoms[kRequest]) != end) {
                session.placement = FramePlacement::AskFrameFirst;
            }
        }
    }
    return session;
}

}  // namespace

XReply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                          xcb_atom_t property, xcb_atom_t type,
                                          std::uint32_t longs) {
    return Take(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, longs), nullptr));
}

const X11Session* Session() {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return nullptr;
    static std::optional<X11Session> session;
    if (!session || session->connection != connection) session = Ask(connection);
    return &*session;
}

}  // namespace platform
