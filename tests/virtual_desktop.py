"""What the tests use of the test desktop (the desktop package): VirtualDesktop, the tables of
window managers and compositors, the waits and the picture helpers."""

from desktop.compositors import COMPOSITORS, Compositor
from desktop.pixels import (
    crop,
    differing_rows,
    held_still,
    ink_columns,
    is_uniform,
    same_pixels,
    settled,
)
from desktop.session import SCREEN, VirtualDesktop
from desktop.timeouts import wait_until
from desktop.window_managers import WINDOW_MANAGERS, WindowManager

__all__ = [
    "COMPOSITORS",
    "Compositor",
    "SCREEN",
    "VirtualDesktop",
    "WINDOW_MANAGERS",
    "WindowManager",
    "crop",
    "differing_rows",
    "held_still",
    "ink_columns",
    "is_uniform",
    "same_pixels",
    "settled",
    "wait_until",
]
