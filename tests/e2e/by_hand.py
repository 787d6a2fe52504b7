"""The program's three windows as a user sees and works them: where their controls are, and the
mouse, keyboard and clipboard that fill in the questionnaire.

The mouse and the keyboard go through xdotool (XTEST, as from real devices). Without a window
manager, a click on a close box is replayed as the WM_DELETE_WINDOW message a manager sends for
it; under one (openbox), the box on the frame is clicked.
"""

import time

from Xlib import X, protocol

from desktop import DRAW, SHOW, crop, wait_until
from layout import (
    CLIENT_SIZES,
    DONE_BUTTON,
    ELO_EDIT,
    INTRO,
    INTRO_BUTTON,
    NAME_EDIT,
    QUESTIONNAIRE,
    RESULT,
    RESULT_BUTTON,
    centre,
    tick_box,
)

APPLICATION_CLASS = "project1"

# ICCCM's WM_STATE of a window its manager shows.
NORMAL_STATE = 1


class User:
    """Someone at the desktop who starts the program and works its windows."""

    def __init__(self, desktop, start_program, screenshots):
        self.desktop = desktop
        self.start_program = start_program
        self.screenshots = screenshots
        self.program = None

    def start(self):
        # the windows shown are counted from this start on
        self.desktop.windows_mapped()
        self.desktop.mapped.clear()
        self.program = self.start_program()

    def expect_running(self):
        assert self.program.running(), f"the program ended with {self.program.process.returncode}"

    def wait_for_window(self, title, moved_once_shown=False):
        """Waits until the window is the program's only visible one, at its size and centred on
        the screen: with its frame, under a window manager, which must show and frame it; shown
        where it stays, or where moved_once_shown, moved there at most once after."""
        self.expect_running()
        window = self.desktop.window_titled(title, SHOW)
        if self.desktop.window_manager:
            self.expect_framed(window, title)
        size = tuple(side * self.desktop.scale for side in CLIENT_SIZES[title])

        def placed():
            left, top, width, height = self.desktop.geometry(window) or (None,) * 4
            expected = self.desktop.centred_at(window, size)
            # Within a pixel, and one more where the frame's sides are halves of the program's.
            return (width, height) == size and all(
                abs(a - b) <= self.desktop.scale for a, b in zip((left, top), expected)
            )

        try:
            wait_until(placed, f"{title!r} to be {size[0]}x{size[1]}, centred", DRAW)
        except AssertionError as failure:
            raise AssertionError(
                f"{failure}: its inside at {self.desktop.centred_at(window, size)}; it is at"
                f" {self.desktop.geometry(window)}"
            ) from None
        wait_until(
            lambda: self.desktop.client_windows(APPLICATION_CLASS) == [window],
            f"{title!r} to be the program's only visible window",
            DRAW,
        )
        # a manager that maps a frame before it moves it to its place shows it twice
        manager = self.desktop.window_manager or self.desktop.compositor
        if not (manager and manager.maps_frames_before_placing):
            places = self.desktop.places_since_shown(self.desktop.frame_of(window))
            assert len(places) <= (2 if moved_once_shown else 1), (
                f"{title!r} appeared at {places[0]}, then at {places[1:]}"
            )
        return window

    def expect_framed(self, window, title):
        wm_state = self.desktop.atom("WM_STATE")
        wait_until(
            lambda: (lambda state: state and state.value[0] == NORMAL_STATE)(
                window.get_full_property(wm_state, wm_state)
            ),
            f"the window manager to show {title!r}",
            SHOW,
        )
        # the manager may tell the frame's sides a moment after it shows the window
        wait_until(
            lambda: (lambda left, right, top, bottom: top > max(left, right, bottom))(
                *self.desktop.frame_extents(window)
            ),
            f"{title!r} to have a title bar",
            SHOW,
        )
        assert self.desktop.frame_of(window) != window, f"{title!r} has no frame"

    def painted(self, window, rectangle=None):
        """The window's pixels, or a (left, top, width, height) rectangle of them, once it has
        drawn itself and the screen shows it so: a hand takes a window it sees, and mutter drops a
        click on a window it has yet to composite."""
        # Reading back a maximised window's pixels takes over a second on a busy machine, and it
        # counts as painted only when two readings agree: where an edit's caret blinks, a hand
        # looks at a part of the window without it, or the readings may never agree.
        return wait_until(
            lambda: (lambda image: self.desktop.shows(window, image, rectangle) and image)(
                self.desktop.painted(window, SHOW, rectangle)
            ),
            "the screen to show the window as it has drawn itself",
            SHOW,
        )

    def screenshot(self, window, file_name):
        """Saves what a person sees of the window (its frame too, under a window manager) and
        returns the pixels of its inside."""
        image = self.painted(window)
        frame = self.desktop.frame_of(window)
        shown = image if frame == window else self.desktop.capture(frame)
        shown.save(self.screenshots / file_name)
        return image

    def click(self, window, rectangle, at=None):
        x, y = at if at is not None else centre(rectangle)
        scale = self.desktop.scale
        self.desktop.click("--window", window.id, x * scale, y * scale)

    def edit_text(self, window, edit):
        """Reads an edit's text back the way a user can: select all, copy, look at the clipboard."""
        sentinel = f"clipboard before copying {time.monotonic_ns()}"
        self.desktop.own_clipboard(sentinel)
        self.click(window, edit)
        self.desktop.key("ctrl+a", "ctrl+c", "End")
        return wait_until(
            lambda: (lambda text: text if text not in (None, sentinel) else None)(
                self.desktop.clipboard()
            ),
            "the program to copy the edit's text",
            SHOW,
        )

    def paste(self, text):
        """Pastes text into the focused edit and returns what the edit then holds, copied back at
        once: the program fetches a paste when it gets to the key, so the clipboard may change
        hands only once it has copied."""
        owner = self.desktop.own_clipboard(text)
        self.desktop.key("ctrl+v", "ctrl+a", "ctrl+c", "End")
        wait_until(lambda: owner.poll() is not None, "the program to copy the pasted edit", SHOW)
        return self.desktop.clipboard()

    def tick(self, window, number):
        """Clicks a check box on its indicator and waits for the indicator to change."""
        indicator = tick_box(number)
        at = centre(indicator)
        # Hovering changes the indicator too, so the picture to compare with is the hovered one.
        self.desktop.xdotool("mousemove", "--window", str(window.id), str(at[0]), str(at[1]))
        before = self.painted(window, indicator)
        self.desktop.xdotool("click", "1")
        self.desktop.changed(
            window, indicator, before, DRAW, f"the indicator of CheckBox{number} to change"
        )

    def fill_questionnaire(self, questionnaire, name, elo, ticked):
        if name:
            self.click(questionnaire, NAME_EDIT.rectangle)
            self.desktop.type_text(name)
        if elo:
            self.click(questionnaire, ELO_EDIT.rectangle)
            self.desktop.type_text(elo)
        for number in ticked:
            self.tick(questionnaire, number)
        # An empty edit copies nothing, so only what was typed can be read back.
        for edit, typed in ((NAME_EDIT.rectangle, name), (ELO_EDIT.rectangle, elo)):
            if typed:
                held = self.edit_text(questionnaire, edit)
                assert held == typed, f"the edit holds {held!r}, not the typed {typed!r}"

    def open_intro(self, intro_png=None):
        """Starts the program afresh; returns the intro once it is drawn."""
        self.start()
        intro = self.wait_for_window(INTRO)
        if intro_png:
            self.screenshot(intro, intro_png)
        else:
            self.painted(intro)
        return intro

    def open_questionnaire(self, intro_png=None):
        """From a fresh start through the intro's button; returns intro and questionnaire."""
        intro = self.open_intro(intro_png)
        self.click(intro, INTRO_BUTTON.rectangle)
        questionnaire = self.wait_for_window(QUESTIONNAIRE)
        # the name's edit has the focus, and its caret blinks
        self.painted(questionnaire, DONE_BUTTON.rectangle)
        return intro, questionnaire

    def answer(self, name, elo, ticked, intro_png=None, questionnaire_png=None):
        """From a fresh start to the result window; returns the result window."""
        _, questionnaire = self.open_questionnaire(intro_png)
        self.fill_questionnaire(questionnaire, name, elo, ticked)
        if questionnaire_png:
            self.screenshot(questionnaire, questionnaire_png)
        self.click(questionnaire, DONE_BUTTON.rectangle)
        return self.wait_for_window(RESULT)

    def dismiss_result(self, result):
        """Clicks the result's button, which ends the program."""
        self.click(result, RESULT_BUTTON.rectangle)
        self.program.expect_exit(0)

    def close_by_its_box(self, window):
        """Closes the window by its close box, and expects that to end the program."""
        manager = self.desktop.window_manager
        if manager and manager.draws_its_buttons:
            x, y = self.desktop.close_box(window)
            # A hand presses once it sees the box light up under the pointer, and mutter takes
            # a press for its box's only from then on.
            corner = self.desktop.screen
            self.desktop.xdotool("mousemove", str(corner[0] - 1), str(corner[1] - 1))
            frame = self.desktop.frame_of(window)
            left, top = self.desktop.geometry(frame)[:2]
            half = self.desktop.frame_extents(window)[2] // 4
            box = (x - left - half, y - top - half, 2 * half, 2 * half)
            before = crop(self.desktop.painted(frame, DRAW), box)

            def lit():
                # mutter misses a pointer that comes to rest on a window it has just shown, so
                # the hand moves on the box until the box lights up
                self.desktop.xdotool("mousemove", str(x + 1), str(y), "mousemove", str(x), str(y))
                return self.desktop.differs(frame, box, before)

            lit = wait_until(lit, "the close box to light up under the pointer", DRAW)
            # and lets go once it looks pressed, so the manager has taken the press first
            self.desktop.xdotool("mousedown", "1")
            self.desktop.changed(frame, box, lit, DRAW, "the close box to look pressed")
            self.desktop.xdotool("mouseup", "1")
        elif manager:
            self.desktop.click(*self.desktop.close_box(window))
        else:
            self.desktop.request_close(window)
        self.program.expect_exit(0)

    def windows_shown(self):
        """Every window the program has shown since its start."""
        return self.desktop.windows_mapped()


def answers_pings(desktop, window, times):
    """Pings the program through its window (EWMH's _NET_WM_PING) and waits for each answer: once
    it has answered twice, it has handled the events it had before the first ping and what they
    queued in it."""
    # a connection of the test's own hears the answers, which Qt sends to the root for those who
    # listen to its structure's changes
    listener = desktop.connect_x11()
    try:
        root = listener.screen().root
        root.change_attributes(event_mask=X.StructureNotifyMask)
        listener.sync()
        ping, protocols = desktop.atom("_NET_WM_PING"), desktop.atom("WM_PROTOCOLS")
        for serial in range(1, times + 1):
            window.send_event(
                protocol.event.ClientMessage(
                    window=window, client_type=protocols,
                    data=(32, [ping, serial, window.id, 0, 0]),
                ),
                event_mask=0,
            )
            desktop.x.sync()

            def answered():
                while listener.pending_events():
                    event = listener.next_event()
                    if (event.type == X.ClientMessage and event.client_type == protocols
                            and list(event.data[1][:2]) == [ping, serial]):
                        return True
                return False

            wait_until(answered, "the program to answer a ping", SHOW, interval=0.005)
    finally:
        listener.close()


def manager_has_answered(desktop):
    """Shows a window of the test's own and waits until the manager has framed it: the manager
    handles requests in order, so it has then handled those made before."""
    probe = desktop.root.create_window(0, 0, 10, 10, 0, X.CopyFromParent)
    probe.map()
    desktop.x.sync()
    try:
        wait_until(lambda: desktop.frame_of(probe) != probe, "the manager to frame a probe", SHOW)
    finally:
        probe.destroy()
        desktop.x.sync()


def move_by_the_manager(desktop, window, by):
    """Asks the manager to move the window, as a task bar or a pager does (EWMH's
    _NET_MOVERESIZE_WINDOW, the inside's place given); returns where its inside then stands."""
    left, top = desktop.geometry(window)[:2]
    dropped = (left + by[0], top + by[1])
    static_gravity, x_and_y, from_a_pager = 10, 3 << 8, 2 << 12
    request = protocol.event.ClientMessage(
        window=window,
        client_type=desktop.atom("_NET_MOVERESIZE_WINDOW"),
        data=(32, [static_gravity | x_and_y | from_a_pager, *dropped, 0, 0]),
    )
    desktop.root.send_event(
        request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask
    )
    desktop.x.sync()
    wait_until(lambda: desktop.geometry(window)[:2] == dropped, "the manager to move it", SHOW)
    return dropped


def expect_kept(desktop, window, title, dropped):
    # The program has handled the moves and whatever they made it ask the manager, and the
    # manager, which handles requests in order, has answered those before the test's own.
    answers_pings(desktop, window, 2)
    manager_has_answered(desktop)
    places = desktop.places_since_shown(desktop.frame_of(window))
    assert desktop.geometry(window)[:2] == dropped, (
        f"{title!r} went back from {dropped} to {desktop.geometry(window)[:2]}; its frame took"
        f" {places}"
    )
