"""The Wayland compositors the program is tried under, a row each, and the ways the tests read
what a compositor shows and where it placed the windows."""

import json
import os
import subprocess
import tempfile
from dataclasses import dataclass, field, replace
from pathlib import Path

from PIL import Image

from .timeouts import COMMAND, SHOW, wait_until

# What a Wayland compositor's output shows, and the name of its socket in the runtime folder.
COMPOSITOR_SCREEN = (1920, 1080)
WAYLAND_SOCKET = "wayland-test"


@dataclass(frozen=True)
class Compositor:
    """A Wayland compositor the program is tried under, headless on the test's runtime folder."""

    # {width}, {height}, {scale} and {socket} are filled in
    command: tuple
    # what the desktop's session tells the programs it starts
    session: dict
    # the compositor's own settings
    environment: dict = field(default_factory=dict)
    # offers Wayland programs its own title bar and borders (xdg-decoration)
    frames_wayland_windows: bool = False
    # starts XWayland, which then is the desktop's X display; otherwise Xvfb stands in for it
    xwayland: bool = False
    # the program's windows are expected on that X display rather than on Wayland
    program_on_x11: bool = False
    # places a new window at the centre of the screen
    centres_new_windows: bool = False
    # maps a new X11 window's frame before it moves the frame to its place, where it first draws it
    maps_frames_before_placing: bool = False
    # runs only from a copy without the file capability that a container may refuse
    copied: bool = False
    # how the test photographs the compositor's output: the VirtualDesktop method's name
    photographer: str = ""
    # runs scripts over D-Bus (KWin's), which tell where it placed each window
    scripted: bool = False


# Run by a compositor once its XWayland is up, this tells the test XWayland's display and cookie.
TELL_X11_DISPLAY = (
    'printf "%s\\n" "$DISPLAY" "$XAUTHORITY" > "$XDG_RUNTIME_DIR/x11-display"; exec sleep infinity'
)

# weston, --debug letting weston-screenshooter read it, with the program told to use Wayland; the
# compositors of KDE Plasma's and GNOME's own Wayland sessions, the program choosing for itself as
# a user's does there. KWin's scripts print to its log, and its screenshots need no permission.
# mutter runs the command after "--" once it is up, which tells XWayland's display.
COMPOSITORS = {
    "weston": Compositor(
        command=("weston", "--backend=headless-backend.so", "--width={width}",
                 "--height={height}", "--scale={scale}", "--use-pixman", "--socket={socket}",
                 "--idle-time=0", "--debug"),
        session={"QT_QPA_PLATFORM": "wayland"},
        photographer="_photograph_by_screenshooter",
    ),
    "kwin": Compositor(
        command=("kwin_wayland", "--virtual", "--width", "{width}", "--height", "{height}",
                 "--scale", "{scale}", "--socket", "{socket}", "--no-lockscreen"),
        session={"XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "KDE"},
        environment={"QT_LOGGING_RULES": "kwin_scripting=true",
                     "KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1"},
        frames_wayland_windows=True,
        centres_new_windows=True,
        copied=True,
        photographer="_photograph_by_kwin",
        scripted=True,
    ),
    "mutter": Compositor(
        command=("mutter", "--wayland", "--headless", "--virtual-monitor", "{width}x{height}",
                 "--wayland-display", "{socket}", "--", "sh", "-c", TELL_X11_DISPLAY),
        session={"XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "GNOME"},
        xwayland=True,
        program_on_x11=True,
        maps_frames_before_placing=True,
    ),
}
# KWin's session for a user who tells Qt to use X11: the program then on KWin's XWayland, which
# KWin starts before the command it is given (one string, split as a shell would).
COMPOSITORS["kwin-xcb"] = replace(
    COMPOSITORS["kwin"],
    command=COMPOSITORS["kwin"].command + ("--xwayland", f"sh -c '{TELL_X11_DISPLAY}'"),
    session=dict(COMPOSITORS["kwin"].session, QT_QPA_PLATFORM="xcb"),
    xwayland=True,
    program_on_x11=True,
    maps_frames_before_placing=True,
)


class CompositorTools:
    """What the tests ask of the compositor a VirtualDesktop runs."""

    def photograph_output(self):
        """What the compositor shows, whole, as an RGB picture; None where it offers no way."""
        return getattr(self, self.compositor.photographer)()

    def _photograph_by_screenshooter(self):
        folder = Path(tempfile.mkdtemp(dir=self.folder))
        subprocess.run(
            ["weston-screenshooter"], cwd=folder, env=self.environment, check=True,
            capture_output=True, timeout=COMMAND,
        )
        (taken,) = folder.glob("*.png")
        with Image.open(taken) as image:
            return image.convert("RGB")

    def _photograph_by_kwin(self):
        """KWin writes the screen's raw pixels into a pipe and tells their layout."""
        from gi.repository import Gio, GLib

        read_end, write_end = os.pipe()
        fds = Gio.UnixFDList.new_from_array([write_end])
        try:
            reply, _ = self._session_call(
                "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                "CaptureActiveScreen",
                # the screen's own pixels, not scaled down to its size in logical pixels
                GLib.Variant("(a{sv}h)", ({"native-resolution": GLib.Variant("b", True)}, 0)),
                fds,
            )
        except GLib.Error as failure:
            os.close(read_end)
            # KWin 6 here (Debian 13, no GPU) loads no screenshot service
            if "org.freedesktop.DBus.Error.UnknownObject" in failure.message:
                return None
            raise
        finally:
            # the pipe ends only once no writing end is left here
            for fd in fds.steal_fds():
                os.close(fd)
        with os.fdopen(read_end, "rb") as pipe:
            pixels = pipe.read()
        layout = reply.unpack()[0]
        width, height, stride = layout["width"], layout["height"], layout["stride"]
        # QImage's 32-bit formats, blue first in memory on a little-endian machine
        return Image.frombytes("RGB", (width, height), pixels, "raw", "BGRX", stride)

    def placed_frames(self):
        """caption -> (left, top, width, height) of each window's frame, as the compositor placed
        it, told by a script it runs and prints to its log."""
        from gi.repository import GLib

        script = Path(tempfile.mkdtemp(dir=self.folder)) / "placed.js"
        script.write_text(
            # KWin 6 lists windows as windowList, KWin 5 as clientList
            "const windows = workspace.windowList ? workspace.windowList()"
            " : workspace.clientList();"
            "for (const w of windows) {"
            " const f = w.frameGeometry;"
            ' print("placed " + JSON.stringify([w.caption, f.x, f.y, f.width, f.height])); }'
        )
        log = self.folder / f"{Path(self.compositor.command[0]).name}.log"
        before = log.read_bytes().count(b"\n")
        self._session_call(
            "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
            GLib.Variant("(ss)", (str(script), script.parent.name)),
        )
        self._session_call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "start", None)

        def printed():
            lines = log.read_text(errors="replace").splitlines()[before:]
            found = [json.loads(line.split("placed ", 1)[1])
                     for line in lines if "placed [" in line]
            return {caption: tuple(place) for caption, *place in found} or None

        return wait_until(printed, "the compositor's script to tell the windows' places", SHOW)

    def _session_call(self, name, path, interface, method, parameters, fds=None):
        """Calls a method on the desktop's session bus, over a connection of our own."""
        from gi.repository import Gio

        flags = Gio.DBusConnectionFlags
        bus = Gio.DBusConnection.new_for_address_sync(
            self.environment["DBUS_SESSION_BUS_ADDRESS"],
            flags.AUTHENTICATION_CLIENT | flags.MESSAGE_BUS_CONNECTION, None, None,
        )
        try:
            return bus.call_with_unix_fd_list_sync(
                name, path, interface, method, parameters, None, Gio.DBusCallFlags.NONE,
                SHOW * 1000, fds, None,
            )
        finally:
            bus.close_sync(None)
