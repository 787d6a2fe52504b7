"""The program on Wayland compositors, read and driven over AT-SPI as on X11: weston, told to use
Wayland, where Qt draws its own title bar and borders; and the compositors of KDE Plasma's and
GNOME's own sessions, KWin and mutter, where the program chooses for itself as it does for their
users: natively on KWin, which frames it, and on mutter's XWayland, where mutter frames it as
on GNOME's X11 session; and on KWin's XWayland, for a user who tells Qt to use X11. On the
compositors' XWayland, a window the compositor moves stays where it was put."""

import re
from pathlib import Path

import pytest
from desktop import COMPOSITORS, SHOW, held_still, under, wait_until
from layout import (CLIENT_SIZES, DONE_BUTTON, ELO_EDIT, INTRO, INTRO_BUTTON, NAME_EDIT,
                    QUESTIONNAIRE, RESULT)
from by_hand import User, expect_kept, move_by_the_manager
from screen_reader import Role

pytestmark = pytest.mark.forked

# The Wayland requests the program makes, written to its log by libwayland.
SHOWS_ITS_REQUESTS = {"WAYLAND_DEBUG": "1"}
LEAKS_NOT_OURS = Path(__file__).with_name("wayland-leaks.supp")
# xdg-decoration's mode in which the compositor draws the title bar and borders
SERVER_SIDE = 2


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


def started(reader, desktop, environment=None):
    """The program started for a screen reader, its Wayland requests in its log."""
    # under LeakSanitizer, what libwayland and the GL driver keep to the end is not the
    # program's; a leak's whole stack, unwound as it is allocated, tells the driver's from ours
    sanitizer = desktop.environment.get("LSAN_OPTIONS", "")
    suppressed = f"{sanitizer}:suppressions={LEAKS_NOT_OURS}:fast_unwind_on_malloc=0".lstrip(":")
    return reader.start(dict(SHOWS_ITS_REQUESTS, LSAN_OPTIONS=suppressed, **(environment or {})))


@UNDER_EACH_COMPOSITOR
def test_on_wayland_a_screen_reader_user_walks_through_to_the_end(
    reader, desktop, screenshots, compositor
):
    name = desktop.compositor_name
    started(reader, desktop)
    intro = reader.window(INTRO)
    photograph(desktop, INTRO, screenshots / f"intro-{name}.png")
    reader.act(reader.find(intro, Role.PUSH_BUTTON, INTRO_BUTTON.name), "Press")

    questionnaire = reader.window(QUESTIONNAIRE)
    # as on X11: Elo 1500 and boxes 1, 19 and 20 give 1630 and the caption "Whoohoo!"
    reader.set_text(reader.find(questionnaire, Role.TEXT, NAME_EDIT.name), "Deep Lousy 1.0")
    reader.set_text(reader.find(questionnaire, Role.TEXT, ELO_EDIT.name), "1500")
    for number in (1, 19, 20):
        reader.tick(questionnaire, number)
    photograph(desktop, QUESTIONNAIRE, screenshots / f"questionnaire-{name}.png")
    reader.act(reader.find(questionnaire, Role.PUSH_BUTTON, DONE_BUTTON.name), "Press")

    result = reader.window(RESULT)
    photograph(desktop, RESULT, screenshots / f"result-{name}.png")
    reader.act(reader.find(result, Role.PUSH_BUTTON, "Whoohoo!"), "Press")
    reader.program.expect_exit(0)


@UNDER_EACH_COMPOSITOR
def test_the_intro_as_the_compositor_has_it(reader, desktop, compositor):
    if compositor.program_on_x11:
        # asked before the program starts, as the program asks for its own windows
        told_before_map = desktop.frame_told_before_map()
    running = started(reader, desktop)
    reader.window(INTRO)
    inside = CLIENT_SIZES[INTRO]
    if compositor.program_on_x11:
        window = desktop.window_titled(INTRO, SHOW)
        assert ".get_toplevel(" not in running.log(), "the program made a Wayland window too"
        # a fixed size, which the compositor's frame does not maximise, and no edge to drag
        hints = window.get_wm_normal_hints()
        assert (hints.min_width, hints.min_height) == inside
        assert (hints.max_width, hints.max_height) == inside
        offered = wait_until(lambda: desktop.allowed_actions(window), "the actions offered", SHOW)
        assert not {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"} & offered, sorted(offered)

        def title_bar():
            left, right, top, bottom = desktop.frame_extents(window)
            return top > max(left, right, bottom)

        # the compositor's title bar, and the frame centred on the screen
        wait_until(title_bar, "the compositor's title bar on the intro", SHOW)

        frame = desktop.frame_of(window)

        def off_centre(frame_place):
            """How far the intro's inside stands off the centre with its frame at frame_place."""
            inside_place, now = desktop.geometry(window)[:2], desktop.geometry(frame)[:2]
            wanted = desktop.centred_at(window, inside)
            return tuple(
                a + b - c - d for a, b, c, d in zip(frame_place, inside_place, now, wanted)
            )

        def within_a_pixel(off):
            return all(abs(side) <= 1 for side in off)

        def places():
            return [off_centre(place) for place in desktop.places_since_shown(frame)]

        try:
            wait_until(lambda: within_a_pixel(off_centre(desktop.geometry(frame)[:2])),
                       "the intro to be centred with its frame", SHOW)
        except AssertionError as failure:
            raise AssertionError(f"{failure}: it stood {places()} off the centre") from None
        shown = places()
        # for a person reading the test's output
        print(f"the intro off the centre as mapped, then as moved: {shown}")
        # Where the compositor tells a frame's sides before the map, the program asks for them
        # and then for the place that centres the intro with its frame, and the intro stands
        # there wherever the compositor draws it; elsewhere it may be drawn off the centre first
        # and then be moved there.
        if told_before_map():
            asked = desktop.asked_place(window)
            wanted = desktop.centred_at(window, inside)
            off = [a - b for a, b in zip(asked, wanted)]
            assert within_a_pixel(off), f"the intro asked for {asked}, not {wanted}"
            drawn = shown[1:] if compositor.maps_frames_before_placing else shown
            assert all(map(within_a_pixel, drawn)), f"the intro stood off the centre: {shown}"
        return

    least, most, surface, modes = shown_surface(running)
    if compositor.frames_wayland_windows:
        # the compositor draws the frame: the limits are the inside's, fixed both ways
        assert modes == {SERVER_SIDE}, f"decoration modes {modes}"
        assert least == most == surface == inside, (least, most, surface)
    else:
        # Qt's own frame, which the compositor counts in the size limits: the intro's surface
        # lies within them, so none squeezes it, and it may grow by nothing (Qt 6.4 passes the
        # inside's least size on, which the surface, with the frame, is above)
        assert SERVER_SIDE not in modes, f"decoration modes {modes}"
        assert all(a <= b for a, b in zip(least, surface)), f"{surface} is below {least}"
        assert most == surface, f"the intro may be {most} at most, with a surface of {surface}"
        assert all(a >= b for a, b in zip(surface, inside)), f"{surface} clips the inside"
    # where the compositor tells where it placed the window
    if compositor.scripted:
        frame = desktop.placed_frames()[INTRO]
        assert (frame[3] > inside[1]) == compositor.frames_wayland_windows, f"frame {frame}"
        screen = desktop.screen
        centred = ((screen[0] - frame[2]) // 2, (screen[1] - frame[3]) // 2)
        placed_centred = all(abs(a - b) <= 1 for a, b in zip(frame[:2], centred))
        assert placed_centred == compositor.centres_new_windows, f"frame at {frame}"


@under([name for name, compositor in COMPOSITORS.items() if compositor.program_on_x11],
       table=COMPOSITORS)
def test_a_user_who_names_wayland_keeps_it(reader, desktop, compositor):
    running = started(reader, desktop, {"QT_QPA_PLATFORM": "wayland"})
    reader.window(INTRO)
    least, most, surface, _ = shown_surface(running)
    assert all(a >= b for a, b in zip(surface, CLIENT_SIZES[INTRO])), (least, most, surface)


# Where the program is a Wayland program, the compositor alone places its windows, and the test's
# pointer, on X, reaches no Wayland window: only where the program is on the compositor's
# XWayland does anyone but the compositor move a window, there through the compositor's own move.
ON_XWAYLAND = [name for name, compositor in COMPOSITORS.items() if compositor.program_on_x11]


@under(
    [pytest.param(name, title, id=f"{kind}-{name}") for name in ON_XWAYLAND
     for kind, title in (("intro", INTRO), ("questionnaire", QUESTIONNAIRE))],
    table=COMPOSITORS,
    also=["title"],
)
def test_on_xwayland_a_window_the_compositor_moves_stays_where_it_was_put(
    desktop, start_program, screenshots, title
):
    user = User(desktop, start_program, screenshots)
    # XWayland's screen shows nothing of what the compositor draws, so the windows are taken
    # shown once the compositor has placed them, not once seen
    user.start()
    window = user.wait_for_window(INTRO)
    if title == QUESTIONNAIRE:
        user.click(window, INTRO_BUTTON.rectangle)
        window = user.wait_for_window(QUESTIONNAIRE)
    dropped = move_by_the_manager(desktop, window, (-120, -100))
    expect_kept(desktop, window, title, dropped)
