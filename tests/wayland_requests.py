"""The program's Wayland requests as libwayland writes them to its log: how it is started for them
to be there, and what the tests on a compositor read of the intro's surface in them."""

import re
from pathlib import Path

from desktop import SHOW, wait_until

# The Wayland requests the program makes, written to its log by libwayland.
SHOWS_ITS_REQUESTS = {"WAYLAND_DEBUG": "1"}
LEAKS_NOT_OURS = Path(__file__).parent / "a11y" / "wayland-leaks.supp"
# xdg-decoration's mode in which the compositor draws the title bar and borders
SERVER_SIDE = 2


def logging_requests(desktop, environment=None):
    """The environment that has the program log its Wayland requests, with environment added."""
    # under LeakSanitizer, what libwayland and the GL driver keep to the end is not the
    # program's; a leak's whole stack, unwound as it is allocated, tells the driver's from ours
    sanitizer = desktop.environment.get("LSAN_OPTIONS", "")
    suppressed = f"{sanitizer}:suppressions={LEAKS_NOT_OURS}:fast_unwind_on_malloc=0".lstrip(":")
    return dict(SHOWS_ITS_REQUESTS, LSAN_OPTIONS=suppressed, **(environment or {}))


def proxy(interface, number=r"(\d+)"):
    """How libwayland's log names an object: interface@id up to 1.22, interface#id from 1.23 on
    (which also names the event queue before it)."""
    return rf"\b{interface}[@#]{number}"


def intro_surface(log):
    """The intro's size limits, window geometry and decoration modes as the program last asked
    for and was told them: the intro is the first toplevel it makes, and its ids are another's
    once it is destroyed."""
    made = rf"{proxy('xdg_surface')}\.get_toplevel\(new id {proxy('xdg_toplevel')}\)"
    toplevel = re.search(made, log)
    assert toplevel, "the program made no toplevel window"
    surface, top = toplevel.groups()
    ended = re.search(rf"{proxy('xdg_toplevel', top)}\.destroy\(\)", log[toplevel.end() :])
    log = log[: toplevel.end() + ended.start()] if ended else log

    def last(request, owner):
        found = re.findall(rf"{owner}\.{request}\(([-\d, ]+)\)", log)
        assert found, f"the intro never sent {request}"
        return tuple(int(n) for n in found[-1].split(","))

    geometry = last("set_window_geometry", proxy("xdg_surface", surface))
    modes = re.findall(rf"{proxy('zxdg_toplevel_decoration_v1')}\.configure\((\d+)\)", log)
    return (
        last("set_min_size", proxy("xdg_toplevel", top)),
        last("set_max_size", proxy("xdg_toplevel", top)),
        geometry[2:],
        {int(mode) for _, mode in modes},
    )


def shown_surface(running):
    """intro_surface() once the program has told the intro's window geometry, which it does
    only after the compositor's first configure: the intro may show over AT-SPI before."""
    wait_until(lambda: ".set_window_geometry(" in running.log(), "the intro's geometry", SHOW)
    return intro_surface(running.log())
