"""The Windows program under Wine, walked through as a user would: the intro's button, the
questionnaire filled in with the mouse and keyboard, the result read back against a reference
image, and every way of closing the program."""

import pytest

from under_wine import park_pointer, steady_photograph, window_functions
from layout import INTRO
from sheets import SHEETS
from walk import (CLOSE, MAXIMISE, MINIMISE, RESIZE, show_the_result, shown_window,
                  walk_through, walk_to_the_questionnaire)


@pytest.mark.parametrize("sheet", SHEETS, ids=[sheet.name for sheet in SHEETS])
def test_the_result_shows_the_score_and_its_button_ends_the_program(
    desktop, program, sheet, screenshots, references, update_references
):
    walk_through(desktop, program, sheet, references, update_references,
                 screenshots / f"result-{sheet.name}.png",
                 screenshots / "questionnaire.png" if sheet is SHEETS[1] else None)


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
