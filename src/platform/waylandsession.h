#pragma once

#include <QByteArray>
#include <functional>

namespace platform {

// Who draws the title bars of a Wayland compositor's windows, as it tells before any is made.
enum class WaylandFrames { NoCompositor, DrawnByCompositor, DrawnByProgram };

// "xcb" where the windows belong on XWayland, else empty and Qt's choice stands: on a Wayland
// session with XWayland at hand whose compositor draws no title bars, as GNOME's mutter does.
// `variable` reads the environment; `askCompositor` is called only when its answer decides.
QByteArray WindowSystemFor(const std::function<QByteArray(const char*)>& variable,
                           const std::function<WaylandFrames()>& askCompositor);

// Asks the session's compositor whether it offers to draw the title bars (xdg-decoration).
WaylandFrames AskWaylandFrames();

}  // namespace platform
