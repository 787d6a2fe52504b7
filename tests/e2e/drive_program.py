#!/usr/bin/python3
"""Drives the real program on a private Xvfb display as a user would, one scenario per run.

The mouse and the keyboard go through xdotool (XTEST, as from real devices); windows are
found, measured, photographed and closed through a small Xlib client of our own. There is no
window manager, so a click on a close box is replayed as the WM_DELETE_WINDOW message that a
window manager sends for it.
"""

import subprocess
import sys
import time
from pathlib import Path

import xsession
from program_session import (
    INTRO,
    QUESTIONNAIRE,
    RESULT,
    Failure,
    ProgramSession,
    require,
    run_scenario,
    scenario_arguments,
)

APPLICATION_CLASS = "project1"
CLIENT_SIZES = {INTRO: (434, 114), QUESTIONNAIRE: (376, 606), RESULT: (326, 122)}

INTRO_BUTTON = (152, 80, 123, 25)
EDIT1 = (200, 8, 168, 23)
EDIT2 = (200, 36, 168, 23)
DONE_BUTTON = (112, 568, 160, 25)
RESULT_BUTTON = (112, 88, 99, 25)
# Rows of the result's three labels: the heading, the sentence and the verdict.
RESULT_LABEL_ROWS = {"Label1": (8, 33), "Label2": (40, 56), "Label3": (64, 80)}


def check_box_rectangles():
    """Check box number -> its rectangle in the questionnaire's client coordinates."""
    boxes = {}
    # Each frame's client area starts 2 pixels right of and 16 below the frame's corner.
    first_frame = (8 + 2, 72 + 16)
    first_tops = [6, 20, 34, 48, 62, 76] + [90 + 15 * k for k in range(18)]
    for number, top in zip(list(range(1, 10)) + list(range(14, 29)), first_tops):
        height = 14 if top < 90 else 15
        boxes[number] = (first_frame[0] + 6, first_frame[1] + top, 344, height)
    second_frame = (7 + 2, 456 + 16)
    for number, top in zip([10, 11, 12, 13, 29], [6, 20, 35, 50, 65]):
        height = 14 if top == 6 else 15
        boxes[number] = (second_frame[0] + 6, second_frame[1] + top, 345, height)
    return boxes


CHECK_BOXES = check_box_rectangles()


def centre(rectangle):
    left, top, width, height = rectangle
    return left + width // 2, top + height // 2


class Session(ProgramSession):
    """One Xvfb display, the program on it, and the mouse, keyboard and clipboard of a user."""

    def __init__(self, program, screenshots, logs, name):
        super().__init__(program, logs, name)
        self.screenshots = screenshots
        self.clipboard_owners = []
        self.runs = 0

    def close(self):
        for owner in self.clipboard_owners:
            if owner.poll() is None:
                owner.kill()
                owner.wait()
        super().close()

    def start(self):
        self.runs += 1
        super().start(self.logs / f"{self.name}.{self.runs}.log")
        self.x.mapped.clear()

    def program_windows(self):
        return self.x.visible_windows(APPLICATION_CLASS)

    def wait_for_window(self, title):
        """Waits until the window is the program's only visible one, centred at its size."""
        self.expect_running()
        window = self.x_window(title)
        width, height = CLIENT_SIZES[title]
        expected = ((xsession.SCREEN_WIDTH - width) // 2, (xsession.SCREEN_HEIGHT - height) // 2)

        def placed():
            left, top, w, h = self.x.geometry(window)
            return (w, h) == (width, height) and all(
                abs(a - b) <= 1 for a, b in zip((left, top), expected)
            )

        try:
            self.poll(placed, f"{title!r} to be {width}x{height} centred at {expected}", timeout=5)
        except Failure as failure:
            raise Failure(f"{failure}; it is at {self.x.geometry(window)}") from None
        self.poll(
            lambda: self.program_windows() == [window],
            f"{title!r} to be the program's only visible window",
            timeout=5,
        )
        return window

    def screenshot(self, window, file_name):
        image = self.painted(window)
        image.save_png(self.screenshots / file_name)
        return image

    def click(self, window, rectangle, at=None):
        x, y = at if at is not None else centre(rectangle)
        self.xdotool("mousemove", "--window", str(window), str(x), str(y), "click", "1")

    def own_clipboard(self, text):
        """Puts text on the clipboard, owned by xclip until someone else takes it."""
        owner = subprocess.Popen(
            ["xclip", "-quiet", "-selection", "clipboard", "-i"],
            env=self.tool_env,
            stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        owner.stdin.write(text.encode())
        owner.stdin.close()
        self.clipboard_owners.append(owner)
        self.poll(lambda: self.clipboard() == text, "xclip to own the clipboard")

    def clipboard(self):
        result = subprocess.run(
            ["xclip", "-o", "-selection", "clipboard"],
            env=self.tool_env,
            capture_output=True,
            timeout=10,
        )
        return result.stdout.decode("utf-8", errors="replace") if result.returncode == 0 else None

    def edit_text(self, window, edit):
        """Reads an edit's text back the way a user can: select all, copy, look at the clipboard."""
        sentinel = f"clipboard before copying {time.monotonic_ns()}"
        self.own_clipboard(sentinel)
        self.click(window, edit)
        self.xdotool("key", "ctrl+a", "ctrl+c", "End")
        return self.poll(
            lambda: (lambda text: text if text not in (None, sentinel) else None)(
                self.clipboard()
            ),
            "the program to copy the edit's text",
        )

    def tick(self, window, number):
        """Clicks a check box on its indicator and waits for the indicator to change."""
        left, top, _, height = CHECK_BOXES[number]
        indicator = (left, top, 14, height)
        at = (left + 6, top + height // 2)
        # Hovering changes the indicator too, so the picture to compare with is the hovered one.
        self.xdotool("mousemove", "--window", str(window), str(at[0]), str(at[1]))
        before = self.painted(window).crop(*indicator)
        self.xdotool("click", "1")
        self.poll(
            lambda: (lambda now: now is not None and now.crop(*indicator) != before)(
                self.x.capture(window)
            ),
            f"the indicator of CheckBox{number} to change",
            timeout=5,
        )

    def fill_questionnaire(self, questionnaire, name, elo, ticked):
        if name:
            self.click(questionnaire, EDIT1)
            self.type_text(name)
        if elo:
            self.click(questionnaire, EDIT2)
            self.type_text(elo)
        for number in ticked:
            self.tick(questionnaire, number)
        # An empty edit copies nothing, so only what was typed can be read back.
        for edit, typed in ((EDIT1, name), (EDIT2, elo)):
            if typed:
                held = self.edit_text(questionnaire, edit)
                require(held == typed, f"the edit holds {held!r}, not the typed {typed!r}")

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
        self.click(intro, INTRO_BUTTON)
        questionnaire = self.wait_for_window(QUESTIONNAIRE)
        self.painted(questionnaire)
        return intro, questionnaire

    def answer(self, name, elo, ticked, intro_png=None, questionnaire_png=None):
        """From a fresh start to the result window; returns the result window."""
        _, questionnaire = self.open_questionnaire(intro_png)
        self.fill_questionnaire(questionnaire, name, elo, ticked)
        if questionnaire_png:
            self.screenshot(questionnaire, questionnaire_png)
        self.click(questionnaire, DONE_BUTTON)
        return self.wait_for_window(RESULT)

    def dismiss_result(self, result):
        """Clicks the result's button, which ends the program."""
        self.click(result, RESULT_BUTTON)
        self.expect_exit(0)

    def close_by_its_box(self, window):
        """Closes the window as its close box does, and expects that to end the program."""
        self.x.request_close(window)
        self.expect_exit(0)

    def windows_shown(self):
        """Every top-level window mapped since the program started."""
        self.x.collect_maps()
        return {window for _, window in self.x.mapped}


def background_of(image):
    return image.pixel(image.width - 2, image.height - 2)


def require_labels_centred(image, labels=("Label1", "Label2", "Label3"), tolerance=4):
    """Each label's ink is as far from the left edge as from the right one, give or take."""
    background = background_of(image)
    for label in labels:
        top, bottom = RESULT_LABEL_ROWS[label]
        ink = image.ink_columns(top, bottom, background)
        require(ink is not None, f"the result's {label} shows nothing")
        left_margin, right_margin = ink[0], image.width - 1 - ink[1]
        require(
            abs(left_margin - right_margin) <= tolerance,
            f"the result's {label} is not centred: its ink spans columns {ink[0]}..{ink[1]}"
            f" of {image.width}",
        )


def a_user_walks_through_all_three_windows(session):
    # Elo 2500 gives 250; the ticks add 500+100+35+35, both bonuses 100, and the unticked
    # "supports" boxes 260-50-20-20: the result is 1190.
    result = session.answer(
        "Pätzer 0.9 ♞",
        "2500",
        [1, 4, 5, 19, 20, 10, 29],
        intro_png="intro.png",
        questionnaire_png="questionnaire.png",
    )
    image = session.screenshot(result, "result.png")
    require_labels_centred(image)
    session.dismiss_result(result)


def same_total_shows_the_same_result_and_another_total_another(session):
    def result_of(elo, ticked):
        result = session.answer("Twin", elo, ticked)
        image = session.painted(result)
        session.dismiss_result(result)
        return image

    # 1190 by two routes (see above; 1000 + 260-10-60 by the second), then 1189.
    first = result_of("2500", [1, 4, 5, 19, 20, 10, 29])
    second = result_of("", [6, 10, 11, 12])
    third = result_of("2502", [1, 4, 5, 19, 20, 10, 29])
    require(first == second, f"the same total shows differently in rows {first.differing_rows(second)}")
    rows = first.differing_rows(third)
    label2 = RESULT_LABEL_ROWS["Label2"]
    require(rows, "totals 1190 and 1189 show the same result window")
    require(
        all(label2[0] <= row < label2[1] for row in rows),
        f"totals 1190 and 1189 differ outside the sentence, in rows {rows}",
    )


def close_intro(session):
    intro = session.open_intro()
    session.close_by_its_box(intro)
    require(
        session.windows_shown() == {intro},
        "closing the intro showed another window before the end",
    )


def close_questionnaire(session):
    intro, questionnaire = session.open_questionnaire()
    session.close_by_its_box(questionnaire)
    require(
        session.windows_shown() == {intro, questionnaire},
        "closing the questionnaire showed another window",
    )


def close_result(session):
    result = session.answer("", "", [])
    session.painted(result)
    session.close_by_its_box(result)


def long_and_odd_input_still_gives_a_result(session):
    # Typed: letters outside ASCII and outside the BMP; pasted: thousands of characters with
    # tabs, right-to-left text, combining marks, zero-width characters and emoji.
    typed = "Ünïcødé ♞ 🐌 "
    piece = "tab\there, עברית, e\u0301\u0301, zero\u200bwidth, 🤖🧠 — "
    pasted = (piece * (5000 // len(piece) + 1))[:5000]
    elo = "9" * 300 + "\t$%&🐌"
    _, questionnaire = session.open_questionnaire()
    session.click(questionnaire, EDIT1)
    session.type_text(typed)
    session.own_clipboard(pasted)
    session.xdotool("key", "ctrl+v")
    session.own_clipboard(elo)
    session.click(questionnaire, EDIT2)
    session.xdotool("key", "ctrl+v")
    for number in CHECK_BOXES:
        session.tick(questionnaire, number)
    name = session.edit_text(questionnaire, EDIT1)
    require(
        name == typed + pasted,
        f"Edit1 holds {len(name)} characters, not what was entered: {name[:40]!r}...",
    )
    require(session.edit_text(questionnaire, EDIT2) == elo, "Edit2 does not hold the pasted Elo")
    session.screenshot(questionnaire, "questionnaire-odd-input.png")
    session.click(questionnaire, DONE_BUTTON)
    result = session.wait_for_window(RESULT)
    image = session.screenshot(result, "result-odd-input.png")
    background = background_of(image)
    ink = image.ink_columns(*RESULT_LABEL_ROWS["Label2"], background)
    require(
        ink is not None and ink[0] <= 2 and ink[1] >= image.width - 3,
        f"the long sentence should run past both edges, its ink spans {ink}",
    )
    require_labels_centred(image, labels=("Label1", "Label3"))
    session.dismiss_result(result)


SCENARIOS = {
    "a_user_walks_through_all_three_windows": a_user_walks_through_all_three_windows,
    "same_total_shows_the_same_result_and_another_total_another": (
        same_total_shows_the_same_result_and_another_total_another
    ),
    "closing_the_intro_ends_the_program_without_another_window": close_intro,
    "closing_the_questionnaire_ends_the_program": close_questionnaire,
    "closing_the_result_ends_the_program": close_result,
    "long_and_odd_input_still_gives_a_result": long_and_odd_input_still_gives_a_result,
}


def main():
    args = scenario_arguments(__doc__, SCENARIOS, "folder for screenshots and logs")
    output = Path(args.output)
    screenshots, logs = output / "screenshots", output / "logs"
    screenshots.mkdir(parents=True, exist_ok=True)
    logs.mkdir(parents=True, exist_ok=True)
    session = Session(args.program, screenshots, logs, args.scenario)
    return run_scenario(SCENARIOS[args.scenario], session)


if __name__ == "__main__":
    sys.exit(main())
