"""The program as a native Wayland client on weston, with Qt's own title bar and borders, read
and driven over AT-SPI as on X11; the compositor, not the program, places the windows there."""

import re
from pathlib import Path

import pytest
from screen_reader import DONE_BUTTON, ELO_EDIT, INTRO_BUTTON, NAME_EDIT, Role
from layout import CLIENT_SIZES, INTRO, QUESTIONNAIRE, RESULT
from virtual_desktop import held_still

pytestmark = [pytest.mark.forked, pytest.mark.compositor("weston")]

# The Wayland requests the program makes, written to its log by libwayland.
SHOWS_ITS_REQUESTS = {"WAYLAND_DEBUG": "1"}
LEAKS_NOT_OURS = Path(__file__).with_name("wayland-leaks.supp")


def photograph(desktop, file_name):
    """Saves weston's whole output, where the compositor put the window, once it holds still."""
    output = held_still(desktop.photograph_output, "weston's output to hold still", 30,
                        interval=0.2)
    output.save(file_name)


def proxy(interface, number=r"(\d+)"):
    """How libwayland's log names an object: interface@id up to 1.22, interface#id from 1.23 on
    (which also names the event queue before it)."""
    return rf"\b{interface}[@#]{number}"


def intro_surface(log):
    """The intro's size limits and window geometry as the program last asked for them: the
    intro is the first toplevel it makes, and its ids are another's once it is destroyed."""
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
    return (
        last("set_min_size", proxy("xdg_toplevel", top)),
        last("set_max_size", proxy("xdg_toplevel", top)),
        geometry[2:],
    )


def test_on_wayland_a_screen_reader_user_walks_through_to_the_end(reader, desktop, screenshots):
    # under LeakSanitizer, what libwayland keeps to the end is not the program's
    sanitizer = desktop.environment.get("LSAN_OPTIONS", "")
    suppressed = f"{sanitizer}:suppressions={LEAKS_NOT_OURS}".lstrip(":")
    running = reader.start(dict(SHOWS_ITS_REQUESTS, LSAN_OPTIONS=suppressed))
    intro = reader.window(INTRO)
    photograph(desktop, screenshots / "intro-weston.png")
    reader.act(reader.find(intro, Role.PUSH_BUTTON, INTRO_BUTTON), "Press")

    questionnaire = reader.window(QUESTIONNAIRE)
    # as on X11: Elo 1500 and boxes 1, 19 and 20 give 1630 and the caption "Whoohoo!"
    reader.set_text(reader.find(questionnaire, Role.TEXT, NAME_EDIT), "Deep Lousy 1.0")
    reader.set_text(reader.find(questionnaire, Role.TEXT, ELO_EDIT), "1500")
    for number in (1, 19, 20):
        reader.tick(questionnaire, number)
    photograph(desktop, screenshots / "questionnaire-weston.png")
    reader.act(reader.find(questionnaire, Role.PUSH_BUTTON, DONE_BUTTON), "Press")

    result = reader.window(RESULT)
    photograph(desktop, screenshots / "result-weston.png")
    reader.act(reader.find(result, Role.PUSH_BUTTON, "Whoohoo!"), "Press")
    reader.expect_exit(0)

    # The compositor counts Qt's title bar and borders in the size limits: the intro's real
    # surface lies within them, so none squeezes it, and it may grow by nothing (Qt 6.4 passes
    # the inside's least size on, which the surface, with the frame, is above).
    least, most, surface = intro_surface(running.log())
    assert all(a <= b for a, b in zip(least, surface)), f"{surface} is below the least {least}"
    assert most == surface, f"the intro may be {most} at most, with a surface of {surface}"
    inside = CLIENT_SIZES[INTRO]
    assert all(a >= b for a, b in zip(surface, inside)), f"{surface} clips the inside {inside}"
