"""The program under real window managers, and what a user may give it or paste into it that it
must not obey: the intro's fixed border, which still maximises, and the toolkit's options."""

import pytest
from by_hand import WAIT
from layout import CLIENT_SIZES, EDIT1, EDIT2, INTRO, INTRO_BUTTON, QUESTIONNAIRE
from virtual_desktop import SCREEN, crop, wait_until
from Xlib import X, Xatom, protocol

# Openbox lets no window be maximised that may not be resized; xfwm4 does.
MAXIMISES_A_FIXED_BORDER = "xfwm4"
REAL_WINDOW_MANAGERS = pytest.mark.parametrize(
    "desktop", ["openbox", "xfwm4"], ids=["openbox", "xfwm4"], indirect=True
)


def allowed_actions(desktop, window):
    """What the window manager offers for the window, by EWMH's action names."""
    actions = window.get_full_property(desktop.atom("_NET_WM_ALLOWED_ACTIONS"), Xatom.ATOM)
    names = {desktop.x.get_atom_name(atom) for atom in (actions.value if actions else [])}
    return {name.removeprefix("_NET_WM_ACTION_") for name in names}


def outer_corner(desktop, window):
    """The screen point just inside the bottom right corner of the window's frame."""
    left, top, width, height = desktop.geometry(window)
    _, right, _, bottom = desktop.frame_extents(window)
    return left + width + right - 2, top + height + bottom - 2


def drag(desktop, start, by):
    x, y = start
    desktop.xdotool("mousemove", str(x), str(y), "mousedown", "1")
    # In steps, as a hand moves, so that the window manager sees a drag and not a jump.
    for step in (1, 2, 3, 4):
        desktop.xdotool("mousemove", str(x + by * step // 4), str(y + by * step // 4))
    desktop.xdotool("mouseup", "1")


def maximise(desktop, window):
    """Asks the window manager to maximise the window, as its maximise button does."""
    state = desktop.atom("_NET_WM_STATE")
    add = 1
    request = protocol.event.ClientMessage(
        window=window,
        client_type=state,
        data=(
            32,
            [
                add,
                desktop.atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                desktop.atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
                1,
                0,
            ],
        ),
    )
    desktop.root.send_event(
        request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask
    )
    desktop.x.sync()


@REAL_WINDOW_MANAGERS
def test_the_intros_edges_cannot_be_dragged_while_the_questionnaires_can(user, desktop):
    def dragged_by_its_corner(window, by):
        drag(desktop, outer_corner(desktop, window), by)
        # A click on the window reaches it only once the window manager has let the drag go.
        desktop.click("--window", window.id, 2, 2)
        return desktop.geometry(window)[2:]

    intro = user.open_intro()
    assert "RESIZE" not in allowed_actions(desktop, intro)
    assert dragged_by_its_corner(intro, 60) == CLIENT_SIZES[INTRO]
    user.click(intro, INTRO_BUTTON)
    # The same drag on a window with an ordinary border does resize it.
    questionnaire = user.wait_for_window(QUESTIONNAIRE)
    assert "RESIZE" in allowed_actions(desktop, questionnaire)
    assert dragged_by_its_corner(questionnaire, -60) != CLIENT_SIZES[QUESTIONNAIRE]


@pytest.mark.parametrize(
    "desktop, title",
    [(MAXIMISES_A_FIXED_BORDER, INTRO), ("openbox", QUESTIONNAIRE)],
    ids=["intro-xfwm4", "questionnaire-openbox"],
    indirect=["desktop"],
)
def test_a_maximised_window_keeps_its_controls_in_place(user, desktop, title):
    if title == INTRO:
        window = user.open_intro()
    else:
        _, window = user.open_questionnaire()
        # A box has the focus rather than an edit, whose cursor blinks.
        user.tick(window, 1)
    assert "MAXIMIZE_HORZ" in allowed_actions(desktop, window)
    # The pointer rests where neither picture has a control under it.
    desktop.xdotool("mousemove", str(SCREEN[0] - 1), str(SCREEN[1] - 1))
    designed = user.painted(window)
    maximise(desktop, window)
    wait_until(
        lambda: desktop.geometry(window)[2] > 2 * CLIENT_SIZES[title][0],
        f"{title!r} to fill the screen's width",
        WAIT,
    )
    name = "intro" if title == INTRO else "questionnaire"
    enlarged = user.screenshot(window, f"{name}-maximised-{desktop.window_manager}.png")
    width, height = CLIENT_SIZES[title]
    assert (
        crop(enlarged, (0, 0, width, height)).tobytes() == designed.tobytes()
    ), f"the controls of {title!r} moved when it was maximised"


@pytest.mark.window_manager(MAXIMISES_A_FIXED_BORDER)
def test_under_xfwm4_the_walk_ends_by_the_results_close(user, desktop):
    # The windows are framed and centred with their frames (wait_for_window checks both).
    result = user.answer(
        "Xfwm",
        "2500",
        [1],
        intro_png="intro-xfwm4.png",
        questionnaire_png="questionnaire-xfwm4.png",
    )
    user.screenshot(result, "result-xfwm4.png")
    desktop.request_close(result)
    user.expect_exit(0)


def test_the_toolkits_options_on_the_command_line_are_not_obeyed(desktop, program_path, logs):
    def intro_as_started(*arguments):
        running = desktop.start(
            [str(program_path), *arguments], logs / f"command-line-{len(arguments)}.log"
        )
        intro = desktop.window_titled(INTRO, WAIT)
        image = desktop.painted(intro, WAIT)
        place = desktop.geometry(intro)
        running.end()
        wait_until(lambda: not desktop.find(INTRO), "the intro to go", WAIT)
        return place, image

    plain_place, plain = intro_as_started()
    options = ["-qwindowtitle", "Hacked", "-qwindowgeometry", "200x50+0+0", "-reverse"]
    place, image = intro_as_started(*options, "-style", "windows", "-platform", "offscreen")
    assert not desktop.find("Hacked")
    assert place == plain_place, f"the intro stands at {place}, not at {plain_place}"
    assert image.tobytes() == plain.tobytes(), "the intro looks other than without the options"


def test_a_pasted_line_break_and_what_follows_it_stay_out_of_the_edits(user, desktop):
    _, questionnaire = user.open_questionnaire()
    # Copied from a terminal, with its line end; the Elo with a Windows one and a second line.
    for edit, pasted, kept in (
        (EDIT1, "MyEngine 1.0\n", "MyEngine 1.0"),
        (EDIT2, "2500\r\nsecond line", "2500"),
    ):
        user.click(questionnaire, edit)
        assert user.paste(pasted) == kept
    # and the second paste left the first edit alone
    assert user.edit_text(questionnaire, EDIT1) == "MyEngine 1.0"
