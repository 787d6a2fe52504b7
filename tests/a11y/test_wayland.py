"""The program on Wayland compositors, read and driven over AT-SPI as on X11: weston, told to use
Wayland, where Qt draws its own title bar and borders; and the compositors of KDE Plasma's and
GNOME's own sessions, KWin and mutter, where the program chooses for itself as it does for their
users: natively on KWin, which frames it, and on mutter's XWayland, where mutter frames it as
on GNOME's X11 session; and on KWin's XWayland, for a user who tells Qt to use X11. How each
compositor places the windows is tests/e2e's (test_compositor.py)."""

import pytest
from desktop import COMPOSITORS, SHOW, held_still, under
from layout import CLIENT_SIZES, INTRO
from sheets import README_SHEET
from wayland_requests import logging_requests, shown_surface

pytestmark = pytest.mark.forked

UNDER_EACH_COMPOSITOR = under(COMPOSITORS, table=COMPOSITORS)


def photograph(desktop, title, file_name):
    """Saves what a person sees once it holds still: the compositor's whole output, where the
    compositor put the window, or where it cannot be read, the window in its frame on X11."""
    if desktop.compositor.photographer:
        if desktop.photograph_output() is None:
            return
        take = desktop.photograph_output
    else:
        window = desktop.window_titled(title, SHOW)
        take = lambda: desktop.capture(desktop.frame_of(window))
    held_still(take, "the screen to hold still", SHOW, interval=0.2).save(file_name)


def started(reader, desktop, environment=None):
    """The program started for a screen reader, its Wayland requests in its log."""
    return reader.start(logging_requests(desktop, environment))


@UNDER_EACH_COMPOSITOR
def test_on_wayland_a_screen_reader_user_walks_through_to_the_end(
    reader, desktop, screenshots, compositor
):
    name = desktop.compositor_name
    started(reader, desktop)
    # as on X11, the result's button found by the caption the sheet's total gives
    reader.walk_through(
        README_SHEET,
        lambda title, stem: photograph(desktop, title, screenshots / f"{stem}-{name}.png"),
    )


@under([name for name, compositor in COMPOSITORS.items() if compositor.program_on_x11],
       table=COMPOSITORS)
def test_a_user_who_names_wayland_keeps_it(reader, desktop, compositor):
    running = started(reader, desktop, {"QT_QPA_PLATFORM": "wayland"})
    reader.window(INTRO)
    least, most, surface, _ = shown_surface(running)
    assert all(a >= b for a, b in zip(surface, CLIENT_SIZES[INTRO])), (least, most, surface)
