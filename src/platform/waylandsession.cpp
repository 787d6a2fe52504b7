#include "waylandsession.h"

#include <wayland-client.h>

#include <QtGlobal>
#include <cstdint>
#include <cstring>

namespace platform {

QByteArray WindowSystemFor(const std::function<QByteArray(const char*)>& variable,
                           const std::function<WaylandFrames()>& askCompositor) {
    // A user who names a platform keeps it; a socket handed down is Qt's to take, not ours.
    if (!variable("QT_QPA_PLATFORM").isEmpty() || !variable("WAYLAND_SOCKET").isEmpty() ||
        variable("DISPLAY").isEmpty()) {
        return {};
    }
    // Where Qt 6 goes to Wayland by itself: the session says so, or names no type but a socket.
    const QByteArray session = variable("XDG_SESSION_TYPE");
    if (session != "wayland" && (!session.isEmpty() || variable("WAYLAND_DISPLAY").isEmpty())) {
        return {};
    }
    // Without the compositor's frame, Qt's own title bar stands out on that desktop, the
    // compositor places the windows at will, and under Qt 6.4 mutter maximises the fixed intro.
    // Shown on mutter 43 (Debian 12, Qt 6.4): without the choice of X11 there
    // test_the_intro_as_the_compositor_has_it[mutter] and
    // test_on_wayland_a_screen_reader_user_walks_through_to_the_end[mutter] fail.
    return askCompositor() == WaylandFrames::DrawnByProgram ? QByteArray("xcb") : QByteArray();
}

bool LeaveTitleBarsToCompositor(const std::function<QByteArray(const char*)>& variable,
                                const QByteArray& platform, const QVersionNumber& qt,
                                const std::function<WaylandFrames()>& askCompositor) {
    // Qt 6.4 asks, for every window it shows on Wayland, whether it may draw title bars, by
    // loading its EGL client buffer integration, and with it Mesa's GL driver and LLVM, though
    // it draws nothing with GL and the compositor's own title bar then stands. Qt 6.8 answers
    // without loading it. Shown on Qt 6.4 under KWin 5.27 (Debian 12) and Qt 6.8 (Debian 13);
    // without this, a11y test_on_wayland_the_program_maps_no_gl_driver[kwin] finds the driver.
    const QByteArray named = variable("QT_QPA_PLATFORM");
    if (qt >= QVersionNumber(6, 8) || !variable("QT_WAYLAND_DISABLE_WINDOWDECORATION").isEmpty() ||
        !platform.isEmpty() || !variable("WAYLAND_SOCKET").isEmpty() ||
        (named.isEmpty() ? variable("WAYLAND_DISPLAY").isEmpty() : !named.contains("wayland"))) {
        return false;
    }
    // Where the compositor offers no title bars, Qt 6.4 draws its own only through that
    // integration (weston), so there it stays.
    return askCompositor() == WaylandFrames::DrawnByCompositor;
}

WaylandFrames AskWaylandFrames() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return WaylandFrames::NoCompositor;
    bool offered = false;
    static constexpr wl_registry_listener kListener = {
        [](void* data, wl_registry* /*registry*/, std::uint32_t /*name*/, const char* interface,
           std::uint32_t /*version*/) {
            // The protocol by which Qt asks the compositor for its frame.
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
                *static_cast<bool*>(data) = true;
            }
        },
        [](void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kListener, &offered);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered) return WaylandFrames::NoCompositor;
    return offered ? WaylandFrames::DrawnByCompositor : WaylandFrames::DrawnByProgram;
}

}  // namespace platform
