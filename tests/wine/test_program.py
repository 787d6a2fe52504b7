"""The Windows program under Wine, walked through as a user would: the intro's button, the
questionnaire filled in with the mouse and keyboard, the result read back against a reference
image, and every way of closing the program."""

import pytest

from under_wine import (hold_click, park_pointer, photograph, steady_photograph, type_into,
                        window_functions)
from desktop import SCREEN, SHOW, WINE_SHOW, wait_until

from layout import (CHECK_BOXES, CLIENT_SIZES, DONE_BUTTON, ELO_EDIT, INTRO, INTRO_BUTTON,
                    NAME_EDIT, QUESTIONNAIRE, RESULT, RESULT_BUTTON, centre, tick_box)
from sheets import SHEETS, check_result_reads

# What a window lets the window manager do with it, from the Motif window manager hints.
RESIZE, MINIMISE, MAXIMISE, CLOSE = 1 << 1, 1 << 3, 1 << 4, 1 << 5


def shown_window(desktop, title, timeout=WINE_SHOW):
    return desktop.window_titled(title, timeout)


def wait_until_gone(desktop, title, timeout=SHOW):
    wait_until(lambda: not desktop.find(title), f"{title!r} to go", timeout)


def check_designed_and_centred(desktop, window, title):
    left, top, width, height = desktop.geometry(window)
    assert (width, height) == CLIENT_SIZES[title], title
    # The program centres its whole frame as Windows measures it; Wine's window manager draws a
    # frame of its own, so the client area may sit a few pixels off the middle.
    screen_width, screen_height = SCREEN
    assert abs(left + width / 2 - screen_width / 2) <= 8, (title, left)
    assert abs(top + height / 2 - screen_height / 2) <= 16, (title, top)


def walk_to_the_questionnaire(desktop):
    intro = shown_window(desktop, INTRO)
    check_designed_and_centred(desktop, intro, INTRO)
    hold_click(desktop, intro, INTRO_BUTTON.centre, INTRO_BUTTON.rectangle)
    questionnaire = shown_window(desktop, QUESTIONNAIRE)
    wait_until_gone(desktop, INTRO)
    check_designed_and_centred(desktop, questionnaire, QUESTIONNAIRE)
    # an ordinary border, unlike the intro's
    assert window_functions(desktop, questionnaire) & RESIZE
    return questionnaire


def fill_in(desktop, questionnaire, sheet):
    # the name's edit has the focus once the window is shown and active
    type_into(desktop, questionnaire, NAME_EDIT.rectangle, sheet.engine_name)
    if sheet.elo:
        hold_click(desktop, questionnaire, ELO_EDIT.centre, ELO_EDIT.rectangle)
        type_into(desktop, questionnaire, ELO_EDIT.rectangle, sheet.elo)
    for number in sheet.ticked:
        row = CHECK_BOXES[number].rectangle
        hold_click(desktop, questionnaire, centre(tick_box(number)), row, settles=True)


def show_the_result(desktop, questionnaire):
    hold_click(desktop, questionnaire, DONE_BUTTON.centre, DONE_BUTTON.rectangle)
    result = shown_window(desktop, RESULT)
    wait_until_gone(desktop, QUESTIONNAIRE)
    check_designed_and_centred(desktop, result, RESULT)
    park_pointer(desktop)
    return result


@pytest.mark.parametrize("sheet", SHEETS, ids=[sheet.name for sheet in SHEETS])
def test_the_result_shows_the_score_and_its_button_ends_the_program(
    desktop, program, sheet, screenshots, references, update_references
):
    questionnaire = walk_to_the_questionnaire(desktop)
    fill_in(desktop, questionnaire, sheet)
    if sheet is SHEETS[1]:
        park_pointer(desktop)
        steady_photograph(desktop, questionnaire).save(screenshots / "questionnaire.png")
    result = show_the_result(desktop, questionnaire)
    check_result_reads(sheet, references, update_references,
                       screenshots / f"result-{sheet.name}.png",
                       lambda: photograph(desktop, result),
                       lambda: steady_photograph(desktop, result))

    hold_click(desktop, result, RESULT_BUTTON.centre, RESULT_BUTTON.rectangle)
    program.expect_exit(0)


def test_closing_the_result_by_its_box_ends_the_program(desktop, program):
    questionnaire = walk_to_the_questionnaire(desktop)
    result = show_the_result(desktop, questionnaire)
    desktop.click(*desktop.close_box(result))
    program.expect_exit(0)


def test_closing_the_intro_by_its_box_ends_the_program(desktop, program, screenshots):
    intro = shown_window(desktop, INTRO)
    park_pointer(desktop)
    steady_photograph(desktop, intro).save(screenshots / "intro.png")
    desktop.click(*desktop.close_box(intro))
    program.expect_exit(0)


def test_the_intro_offers_maximising_but_no_sizing_edges(desktop, program):
    # Read from what Wine makes of the window's Windows styles. Wine's window manager hints also
    # fix the size of a window without sizing edges, so maximising it is not tried under Wine.
    intro = shown_window(desktop, INTRO)
    functions = window_functions(desktop, intro)
    assert functions is not None
    assert functions & (MINIMISE | MAXIMISE | CLOSE) == MINIMISE | MAXIMISE | CLOSE
    assert not functions & RESIZE
