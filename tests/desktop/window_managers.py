"""The X11 window managers the program is tried under, a row each."""

import sys
from dataclasses import dataclass, field
from pathlib import Path


@dataclass(frozen=True)
class WindowManager:
    """An X11 window manager the program is tried under, started as a user's session starts it."""

    command: tuple
    # its own settings
    environment: dict = field(default_factory=dict)
    # draws the title bar's buttons into the frame, where others give each button a window
    draws_its_buttons: bool = False
    # offers to maximise a window whose edges do not drag
    maximises_a_fixed_border: bool = False
    # maps a frame before it moves the frame to its place
    maps_frames_before_placing: bool = False
    # its edges for resizing lie outside what it draws, where a hand takes them, rather than
    # on the frame
    resizes_outside_the_frame: bool = False
    # lets a hand drag the edges of a window and maximises a window when asked (EWMH)
    resizes_and_maximises: bool = True


# The window managers of the desktops most users have: openbox (LXDE, LXQt), xfwm4 (Xfce),
# mutter (GNOME) and KWin (KDE Plasma), each on X11. xfwm4 composites by default, which only
# slows a virtual screen down; the settings daemon it starts over the desktop's D-Bus goes with
# its process group. mutter takes the X11 screen as GNOME's X11 session does. KWin draws its
# frames into X windows, where the tests read them, only without compositing.
# xfwm4 maximises a window whose edges do not drag; openbox maximises no window that it may not
# resize, and mutter and KWin none of fixed size, which is what keeps their edges still.
# mutter composites and draws a window only once its frame is in place; KWin moves every frame
# there from the screen's corner.
WINDOW_MANAGERS = {
    "openbox": WindowManager(command=("openbox",)),
    "xfwm4": WindowManager(
        command=("xfwm4", "--compositor=off"),
        draws_its_buttons=True,
        maximises_a_fixed_border=True,
    ),
    "mutter": WindowManager(
        command=("mutter", "--x11", "--replace", "--sm-disable"),
        draws_its_buttons=True,
        maps_frames_before_placing=True,
        resizes_outside_the_frame=True,
    ),
    "kwin": WindowManager(
        command=("kwin_x11", "--replace"),
        environment={"KWIN_COMPOSE": "N"},
        draws_its_buttons=True,
        maps_frames_before_placing=True,
        resizes_outside_the_frame=True,
    ),
    # Ours, as a Wayland session's X11 manager may be (the program knows XWayland by
    # WAYLAND_DISPLAY): it lists _NET_REQUEST_FRAME_EXTENTS, never answers it and tells the
    # frame's sides only after the map, so the program leaves the frame to its centre gravity.
    "late-frame": WindowManager(
        command=(sys.executable, str(Path(__file__).with_name("late_frame_manager.py"))),
        environment={"WAYLAND_DISPLAY": "wayland-unused"},
        resizes_and_maximises=False,
    ),
}
