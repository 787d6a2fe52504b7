"""The program under real window managers, and what a user may give it or paste into it that it
must not obey: the intro's fixed border, which still maximises, a window dragged elsewhere, and
the toolkit's options."""

import pytest
from by_hand import APPLICATION_CLASS, expect_kept
from desktop import SHOW, WINDOW_MANAGERS, crop, under, wait_until
from layout import (
    CLIENT_SIZES,
    DONE_BUTTON,
    ELO_EDIT,
    INTRO,
    INTRO_BUTTON,
    NAME_EDIT,
    QUESTIONNAIRE,
    RESULT,
)
from Xlib import X, Xatom, protocol

UNDER_EACH_WINDOW_MANAGER = under(WINDOW_MANAGERS)
# the managers that let a hand resize a window and maximise it
RESIZING = [name for name, manager in WINDOW_MANAGERS.items() if manager.resizes_and_maximises]


def outer_corner(desktop, window):
    """The screen point where a hand takes the window's frame by its bottom right corner: just
    inside a frame with edges to take, just outside one whose edges lie outside what it draws."""
    left, top, width, height = desktop.geometry(window)
    _, right, _, bottom = desktop.frame_extents(window)
    step = 3 if desktop.window_manager.resizes_outside_the_frame else -2
    return left + width + right + step, top + height + bottom + step


def resize_by_another_program(desktop, window, size):
    """Asks the window manager to resize the window the ways a pager or a tiling tool does,
    and waits until the manager has handled both requests."""
    width, height = size
    gravity_and_size = 0xC << 8 | 2 << 12
    request = protocol.event.ClientMessage(
        window=window,
        client_type=desktop.atom("_NET_MOVERESIZE_WINDOW"),
        data=(32, [gravity_and_size, 0, 0, width, height]),
    )
    desktop.root.send_event(
        request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask
    )
    window.configure(width=width, height=height)
    # The manager handles requests in order: once it has kept the window above the others,
    # it has answered the two before.
    set_state(desktop, window, "_NET_WM_STATE_ABOVE")
    state = desktop.atom("_NET_WM_STATE")
    wait_until(
        lambda: desktop.atom("_NET_WM_STATE_ABOVE")
        in getattr(window.get_full_property(state, Xatom.ATOM), "value", []),
        "the window manager to keep the window above",
        SHOW,
    )


def cursor(desktop):
    desktop.x.xfixes_query_version()
    return desktop.x.xfixes_get_cursor_image(desktop.root).cursor_serial


def drag(desktop, window, start, by, resizable):
    x, y = start
    size = desktop.geometry(window)[2:]
    corner = desktop.screen
    desktop.xdotool("mousemove", str(corner[0] - 1), str(corner[1] - 1))
    shown = cursor(desktop)
    desktop.xdotool("mousemove", str(x), str(y))

    def arrows():
        # mutter misses a pointer that comes to rest on a window it has just shown, so the hand
        # moves on the corner until the pointer shows the arrows
        desktop.xdotool("mousemove", str(x + 1), str(y + 1), "mousemove", str(x), str(y))
        return cursor(desktop) != shown

    # Where the edges drag, a hand presses once the pointer shows the arrows for resizing, and
    # mutter takes the press for a resize only from then on.
    if resizable:
        wait_until(arrows, "the pointer to show the arrows", SHOW)
    desktop.xdotool("mousedown", "1")
    # In steps, as a hand moves, so that the window manager sees a drag and not a jump.
    for step in (1, 2, 3, 4):
        desktop.xdotool("mousemove", str(x + by * step // 4), str(y + by * step // 4))

    def followed():
        # mutter 48 starts the resize only once its frames' program has asked it to, so the hand
        # moves on until the frame follows
        end = (str(x + by), str(y + by))
        desktop.xdotool("mousemove", str(x + by + 1), str(y + by + 1), "mousemove", *end)
        return desktop.geometry(window)[2:] != size

    if resizable:
        wait_until(followed, "the frame to follow the hand", SHOW)
    desktop.xdotool("mouseup", "1")


def set_state(desktop, window, *states):
    """Asks the window manager to add states to the window's _NET_WM_STATE."""
    add = 1
    atoms = [desktop.atom(name) for name in states] + [0]
    request = protocol.event.ClientMessage(
        window=window,
        client_type=desktop.atom("_NET_WM_STATE"),
        data=(32, [add, atoms[0], atoms[1], 1, 0]),
    )
    desktop.root.send_event(
        request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask
    )
    desktop.x.sync()


def drag_by_its_title_bar(desktop, window, by):
    """Drags the window by the middle of its title bar, as a hand moves a window, and lets go
    once the window has followed; returns where its inside then stands."""
    left, top, width, _ = desktop.geometry(window)
    title = desktop.frame_extents(window)[2]
    x, y = left + width // 2, top - title // 2
    dropped = (left + by[0], top + by[1])
    desktop.xdotool("mousemove", str(x), str(y))
    desktop.xdotool("mousedown", "1")
    for step in (1, 2, 3, 4):
        desktop.xdotool("mousemove", str(x + by[0] * step // 4), str(y + by[1] * step // 4))

    def followed():
        # mutter misses a pointer that comes to rest on a window it has just shown, and starts
        # the move on the pointer's next motion, so the hand moves on until the frame follows
        end = (str(x + by[0]), str(y + by[1]))
        desktop.xdotool("mousemove", str(x + by[0] + 1), str(y + by[1]), "mousemove", *end)
        return desktop.geometry(window)[:2] == dropped

    try:
        wait_until(followed, "the window to follow the hand", SHOW)
    finally:
        desktop.xdotool("mouseup", "1")
    return dropped


def maximise(desktop, window):
    """Asks the window manager to maximise the window, as its maximise button does."""
    set_state(desktop, window, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ")


@under(RESIZING)
def test_the_intros_edges_cannot_be_dragged_while_the_questionnaires_can(user, desktop):
    def dragged_by_its_corner(window, seen, by, resizable=False):
        # a hand takes the frame once it sees the window: by its button, as an edit's blinking
        # caret elsewhere may keep two readings of the whole window from agreeing
        user.painted(window, seen)
        drag(desktop, window, outer_corner(desktop, window), by, resizable)
        # A click on the window reaches it only once the window manager has let the drag go.
        desktop.click("--window", window.id, 2, 2)
        return desktop.geometry(window)[2:]

    intro = user.open_intro()
    offered = desktop.allowed_actions(intro)
    assert "RESIZE" not in offered
    maximises = desktop.window_manager.maximises_a_fixed_border
    assert ("MAXIMIZE_HORZ" in offered) == maximises, f"the intro is offered {sorted(offered)}"
    assert dragged_by_its_corner(intro, INTRO_BUTTON.rectangle, 60) == CLIENT_SIZES[INTRO]
    # xfwm4 grants other programs any size within the size hints, and a fixed size would take
    # its maximise away.
    if not maximises:
        resize_by_another_program(desktop, intro, (800, 500))
        assert desktop.geometry(intro)[2:] == CLIENT_SIZES[INTRO], "another program resized it"
    user.click(intro, INTRO_BUTTON.rectangle)
    # The same drag on a window with an ordinary border does resize it.
    questionnaire = user.wait_for_window(QUESTIONNAIRE)
    assert "RESIZE" in desktop.allowed_actions(questionnaire)
    assert (
        dragged_by_its_corner(questionnaire, DONE_BUTTON.rectangle, -60, True)
        != CLIENT_SIZES[QUESTIONNAIRE]
    )


@under(
    [pytest.param(name, INTRO, id=f"intro-{name}")
     for name, manager in WINDOW_MANAGERS.items() if manager.maximises_a_fixed_border]
    + [pytest.param(name, QUESTIONNAIRE, id=f"questionnaire-{name}") for name in RESIZING],
    also=["title"],
)
def test_a_maximised_window_keeps_its_controls_in_place(user, desktop, title):
    if title == INTRO:
        window = user.open_intro()
    else:
        _, window = user.open_questionnaire()
        # A box has the focus rather than an edit, whose cursor blinks.
        user.tick(window, 1)
    assert "MAXIMIZE_HORZ" in desktop.allowed_actions(window)
    # The pointer rests where neither picture has a control under it.
    desktop.xdotool("mousemove", str(desktop.screen[0] - 1), str(desktop.screen[1] - 1))
    designed = user.painted(window)
    maximise(desktop, window)
    wait_until(
        lambda: desktop.geometry(window)[2] > 2 * CLIENT_SIZES[title][0],
        f"{title!r} to fill the screen's width",
        SHOW,
    )
    name = "intro" if title == INTRO else "questionnaire"
    enlarged = user.screenshot(window, f"{name}-maximised-{desktop.window_manager_name}.png")
    width, height = CLIENT_SIZES[title]
    assert (
        crop(enlarged, (0, 0, width, height)).tobytes() == designed.tobytes()
    ), f"the controls of {title!r} moved when it was maximised"


@UNDER_EACH_WINDOW_MANAGER
def test_under_each_window_manager_the_walk_ends_by_the_results_close_box(user, desktop):
    # The windows are framed, centred with their frames and shown where they stay
    # (wait_for_window checks all three).
    name = desktop.window_manager_name
    result = user.answer(
        name.capitalize(),
        "2500",
        [1],
        intro_png=f"intro-{name}.png",
        questionnaire_png=f"questionnaire-{name}.png",
    )
    user.screenshot(result, f"result-{name}.png")
    user.close_by_its_box(result)


@UNDER_EACH_WINDOW_MANAGER
@pytest.mark.scale(2)
def test_at_twice_the_pixel_density_each_window_is_centred_with_its_frame(user, desktop):
    # Half a pixel of the program's is the finest step there: a frame's side of odd width is
    # centred within a screen pixel and a half.
    name = desktop.window_manager_name
    _, questionnaire = user.open_questionnaire(intro_png=f"intro-{name}-2x.png")
    user.click(questionnaire, DONE_BUTTON.rectangle)
    result = user.wait_for_window(RESULT)
    user.screenshot(result, f"result-{name}-2x.png")
    user.close_by_its_box(result)


# The tests' own manager made to place a window as some manager does and the program must mend
# after the map: a few pixels off the centre (KWin's XWayland has put the intro 18.5 px off), so
# with its frame's sides told only a while after the map, and so with no ConfigureNotify after
# them, which ICCCM does not ask for.
PLACED_OFF_BY_THE_MANAGER = [
    pytest.param(
        {"window_manager": "late-frame", "window_manager_options": options}, id=case
    )
    for case, options in (
        ("framed-a-few-pixels-off", ("--off-centre", "18")),
        ("framed-off-its-sides-told-late", ("--off-centre", "18", "--sides-after", "0.5")),
        ("no-configure-after-the-sides",
         ("--off-centre", "18", "--sides-after", "0.5", "--no-place-after-sides")),
    )
]


@pytest.mark.parametrize("desktop", PLACED_OFF_BY_THE_MANAGER, indirect=True)
def test_a_window_the_manager_frames_off_the_centre_is_moved_there_once_framed(user, desktop):
    user.start()
    intro = user.wait_for_window(INTRO, moved_once_shown=True)
    user.click(intro, INTRO_BUTTON.rectangle)
    user.wait_for_window(QUESTIONNAIRE, moved_once_shown=True)


@under(
    [pytest.param(name, title, id=f"{kind}-{name}") for name in WINDOW_MANAGERS
     for kind, title in (("intro", INTRO), ("questionnaire", QUESTIONNAIRE))],
    also=["title"],
)
def test_a_window_the_user_moves_stays_where_it_was_put(user, desktop, title):
    # each window comes drawn, the questionnaire as far as its caret lets the screen agree
    window = user.open_intro() if title == INTRO else user.open_questionnaire()[1]
    dropped = drag_by_its_title_bar(desktop, window, (-120, -100))
    expect_kept(desktop, window, title, dropped)


def test_the_toolkits_options_on_the_command_line_are_not_obeyed(desktop, program_path, logs):
    def intro_as_started(*arguments):
        running = desktop.start(
            [str(program_path), *arguments], logs / f"command-line-{len(arguments)}.log"
        )
        shown = wait_until(
            lambda: desktop.client_windows(APPLICATION_CLASS), "the program's window", SHOW
        )
        # read while the program runs: its one window, titled as the intro
        titles = [desktop.title(window) for window in shown]
        assert titles == [INTRO], f"the program shows windows titled {titles}"
        image = desktop.painted(shown[0], SHOW)
        place = desktop.geometry(shown[0])
        running.end()
        wait_until(lambda: not desktop.find(INTRO), "the intro to go", SHOW)
        return place, image

    plain_place, plain = intro_as_started()
    options = ["-qwindowtitle", "Hacked", "-qwindowgeometry", "200x50+0+0", "-reverse"]
    place, image = intro_as_started(*options, "-style", "windows", "-platform", "offscreen")
    assert place == plain_place, f"the intro stands at {place}, not at {plain_place}"
    assert image.tobytes() == plain.tobytes(), "the intro looks other than without the options"


def test_a_pasted_line_break_and_what_follows_it_stay_out_of_the_edits(user, desktop):
    _, questionnaire = user.open_questionnaire()
    # Copied from a terminal, with its line end; the Elo with a Windows one and a second line.
    for edit, pasted, kept in (
        (NAME_EDIT.rectangle, "MyEngine 1.0\n", "MyEngine 1.0"),
        (ELO_EDIT.rectangle, "2500\r\nsecond line", "2500"),
    ):
        user.click(questionnaire, edit)
        assert user.paste(pasted) == kept
    # and the second paste left the first edit alone
    assert user.edit_text(questionnaire, NAME_EDIT.rectangle) == "MyEngine 1.0"
