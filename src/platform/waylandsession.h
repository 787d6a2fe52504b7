#pragma once

#include <QByteArray>
#include <QVersionNumber>
#include <functional>

namespace platform {

// Who draws the title bars of a Wayland compositor's windows, as it tells before any is made.
enum class WaylandFrames { NoCompositor, DrawnByCompositor, DrawnByProgram };

// "xcb" where the windows belong on XWayland, else empty and Qt's choice stands: on a Wayland
// session with XWayland at hand whose compositor draws no title bars, as GNOME's mutter does.
// `variable` reads the environment; `askCompositor` is called only when its answer decides.
QByteArray WindowSystemFor(const std::function<QByteArray(const char*)>& variable,
                           const std::function<WaylandFrames()>& askCompositor);

// True where Qt's Wayland plugin is to be told that it draws no title bars of its own
// (QT_WAYLAND_DISABLE_WINDOWDECORATION), which keeps Qt 6.4 from loading the GL driver only to
// answer whether it could: under a Qt of version `qt` that asks that way, on Wayland, where the
// compositor draws the title bars and the user set no such variable. `platform` is the one
// WindowSystemFor chose; `askCompositor` is called only when its answer decides.
bool LeaveTitleBarsToCompositor(const std::function<QByteArray(const char*)>& variable,
                                const QByteArray& platform, const QVersionNumber& qt,
                                const std::function<WaylandFrames()>& askCompositor);

// Asks the session's compositor whether it offers to draw the title bars (xdg-decoration).
WaylandFrames AskWaylandFrames();

}  // namespace platform
