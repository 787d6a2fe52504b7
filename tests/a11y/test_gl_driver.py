"""The program draws its windows into shared-memory buffers and nothing with GL, so it has no GL
driver mapped, whatever the window system: under each X11 window manager and on each Wayland
compositor, as its users start it there and as a user who names Wayland does. The one exception
is the Qt that draws its own title bar only through its EGL integration (below)."""

import subprocess

import pytest
from desktop import COMPOSITORS, WINDOW_MANAGERS, gl_drivers, under
from layout import INTRO, INTRO_BUTTON, QUESTIONNAIRE
from screen_reader import Role

# AT-SPI connects to one accessibility bus for the life of a process, and each test has its own.
pytestmark = pytest.mark.forked

NAMES_WAYLAND = {"QT_QPA_PLATFORM": "wayland"}


def qt_version():
    """The Qt the machine's programs run with, as (major, minor)."""
    told = subprocess.run(["/usr/lib/qt6/bin/qtpaths6", "--qt-query", "QT_VERSION"],
                          capture_output=True, text=True, check=True).stdout
    return tuple(int(part) for part in told.split(".")[:2])


def drivers_once_past_the_intro(reader, environment=None):
    """The GL driver files the program has mapped once the intro was shown and left for the
    questionnaire: Qt readies a window's title bar when it first shows it."""
    running = reader.start(environment)
    intro = reader.window(INTRO)
    reader.act(reader.find(intro, Role.PUSH_BUTTON, INTRO_BUTTON.name), "Press")
    reader.window(QUESTIONNAIRE)
    return gl_drivers(running.pid)


@under([None, *WINDOW_MANAGERS])
def test_under_each_window_manager_the_program_maps_no_gl_driver(reader):
    assert drivers_once_past_the_intro(reader) == []


@under(
    [*(pytest.param(name, {}, id=name) for name in COMPOSITORS),
     *(pytest.param(name, NAMES_WAYLAND, id=f"{name}-named-wayland") for name in ("kwin", "mutter"))],
    table=COMPOSITORS,
    also=["environment"],
)
def test_on_wayland_the_program_maps_no_gl_driver(reader, compositor, environment):
    mapped = drivers_once_past_the_intro(reader, environment)
    on_wayland = not compositor.program_on_x11 or environment == NAMES_WAYLAND
    if on_wayland and not compositor.frames_wayland_windows and qt_version() < (6, 8):
        # Where the compositor draws no title bars (weston; mutter for a user who names Wayland),
        # Qt 6.4 draws its own, and only through its EGL integration, which loads the driver:
        # without it the window would have no title bar at all.
        assert any("EGL_mesa" in path for path in mapped), f"Qt's title bar without EGL? {mapped}"
        return
    assert mapped == [], f"GL driver files mapped: {mapped}"
