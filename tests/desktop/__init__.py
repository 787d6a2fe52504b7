"""The test desktop, a module per job: processes, input, clipboard, window tree, frames, pixels,
map events, the window managers' and compositors' tables, the rows a test runs under and the
timeouts; session.py puts them together as VirtualDesktop. Tests and benchmarks take what they
use from here: `from desktop import VirtualDesktop, wait_until, SHOW`."""

from .compositors import COMPOSITORS, Compositor
from .pixels import (
    crop,
    differing_rows,
    held_still,
    ink_columns,
    is_uniform,
    same_pixels,
    settled,
)
from .processes import gl_drivers
from .rows import under
from .session import SCREEN, VirtualDesktop
from .timeouts import (
    COMMAND,
    DRAW,
    EXIT,
    PAGE,
    REACH,
    SHOW,
    WINE_INSTALL,
    WINE_PING,
    WINE_PREFIX,
    WINE_SHOW,
    wait_until,
)
from .window_managers import WINDOW_MANAGERS, WindowManager

# what the tests and benchmarks take from here
__all__ = [
    "COMMAND",
    "COMPOSITORS",
    "Compositor",
    "DRAW",
    "EXIT",
    "PAGE",
    "REACH",
    "SCREEN",
    "SHOW",
    "VirtualDesktop",
    "WINDOW_MANAGERS",
    "WINE_INSTALL",
    "WINE_PING",
    "WINE_PREFIX",
    "WINE_SHOW",
    "WindowManager",
    "crop",
    "differing_rows",
    "gl_drivers",
    "held_still",
    "ink_columns",
    "is_uniform",
    "same_pixels",
    "settled",
    "under",
    "wait_until",
]
