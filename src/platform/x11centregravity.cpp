#include "x11centregravity.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// ICCCM's WM_SIZE_HINTS: 18 longs, the flags first and the window gravity last.
constexpr std::size_t kSizeHintsLongs = 18;
constexpr std::uint32_t kWindowGravityGiven = 1u << 9;
constexpr std::uint32_t kCenterGravity = 5;

}  // namespace

void ShowWithCentreGravity(QWidget* window, const X11Session& session,
                           const std::function<void()>& show) {
    xcb_connection_t* connection = session.connection;
    // Qt writes WM_NORMAL_HINTS, with a gravity of its own, just before it maps the window; with
    // the server held, the manager reads them only once the centre gravity is in them. Shown on
    // Qt 6.4 with xfwm4 4.18 and the tests' late-frame manager (Debian 12): without the hold the
    // window jumps once, and test_under_each_window_manager_the_walk_ends_by_the_results_close_box
    // fails under xfwm4 every time and under late-frame in about half the runs.
    xcb_grab_server(connection);
    show();
    const auto id = static_cast<xcb_window_t>(window->winId());
    std::array<std::uint32_t, kSizeHintsLongs> hints{};
    if (const auto reply = Property(connection, id, XCB_ATOM_WM_NORMAL_HINTS,
                                    XCB_ATOM_WM_SIZE_HINTS, kSizeHintsLongs);
        reply && reply->format == 32) {
        const auto longs = std::min<std::size_t>(
            kSizeHintsLongs,
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4);
        std::memcpy(hints.data(), xcb_get_property_value(reply.get()), longs * 4);
    }
    hints[0] |= kWindowGravityGiven;
    hints[kSizeHintsLongs - 1] = kCenterGravity;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, kSizeHintsLongs, hints.data());
    xcb_ungrab_server(connection);
    xcb_flush(connection);
}

}  // namespace platform
