#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "nativeborder.h"

namespace platform {

namespace {

template <class Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
XReply<Reply> Take(Reply* reply) {
    return XReply<Reply>(reply, &std::free);
}

// The X server's connection when the windows are on X11, else none.
xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto reply = Take(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
    const auto reply =
        Take(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Whether a running window manager says that it supports the hint named `name`.
bool WindowManagerSupports(xcb_connection_t* connection, xcb_window_t root, const char* name) {
    const xcb_atom_t wanted = Atom(connection, name);
    const auto reply = Take(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0,
                         4096),
        nullptr));
    if (!reply || reply->format != 32 || wanted == XCB_ATOM_NONE) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

bool ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents,
                      qreal ratio, QMargins& margins) {
    const auto reply = Take(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return false;
    }
    // Left, right, top, bottom, in the screen's pixels rather than the program's.
    const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const auto logical = [ratio](std::uint32_t side) { return qRound(side / ratio); };
    margins = QMargins(logical(sides[0]), logical(sides[2]), logical(sides[1]), logical(sides[3]));
    return true;
}

}  // namespace

void SetSingleBorder(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) {
        // Where the window system has no such border, a window of fixed size comes closest.
        window->setFixedSize(window->size());
        return;
    }
    window->setMinimumSize(window->size());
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
    const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), motif, motif, 32, 5, hints);
    xcb_flush(connection);
}

QMargins FrameMarginsBeforeShowing(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) {
        const QWindow* handle = window->windowHandle();
        return handle ? handle->frameMargins() : QMargins();
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = RootOf(connection, id);
    // Without a window manager that answers the request, the window has no frame.
    if (root == XCB_WINDOW_NONE ||
        !WindowManagerSupports(connection, root, "_NET_REQUEST_FRAME_EXTENTS")) {
        return {};
    }
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    const qreal ratio = window->devicePixelRatioF();
    QMargins margins;
    if (ReadFrameExtents(connection, id, extents, ratio, margins)) return margins;

    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    // The window manager answers at once; a busy one is not waited for long.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ReadFrameExtents(connection, id, extents, ratio, margins)) return margins;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

}  // namespace platform
