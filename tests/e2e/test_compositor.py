"""The program's windows as each Wayland compositor has them, where it is the compositor that
frames and places them: on mutter's and KWin's XWayland centred with their frames, of fixed size
and unmaximised, and staying where the compositor moves them; natively on KWin and weston with the
size limits the compositor needs. The same compositors read over AT-SPI are tests/a11y's."""

import pytest
from by_hand import expect_kept, move_by_the_manager
from desktop import COMPOSITORS, SHOW, under, wait_until
from layout import CLIENT_SIZES, INTRO, INTRO_BUTTON, QUESTIONNAIRE
from wayland_requests import SERVER_SIDE, logging_requests, shown_surface

pytestmark = pytest.mark.forked

UNDER_EACH_COMPOSITOR = under(COMPOSITORS, table=COMPOSITORS)


@UNDER_EACH_COMPOSITOR
def test_the_intro_as_the_compositor_has_it(desktop, start_program, compositor):
    if compositor.program_on_x11:
        # asked before the program starts, as the program asks for its own windows
        told_before_map = desktop.frame_told_before_map()
    running = start_program(logging_requests(desktop))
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
def test_on_xwayland_a_window_the_compositor_moves_stays_where_it_was_put(user, desktop, title):
    # XWayland's screen shows nothing of what the compositor draws, so the windows are taken
    # shown once the compositor has placed them, not once seen
    user.start()
    window = user.wait_for_window(INTRO)
    if title == QUESTIONNAIRE:
        user.click(window, INTRO_BUTTON.rectangle)
        window = user.wait_for_window(QUESTIONNAIRE)
    dropped = move_by_the_manager(desktop, window, (-120, -100))
    expect_kept(desktop, window, title, dropped)
