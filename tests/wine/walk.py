"""The walk through the program's windows under Wine that a user takes: the intro's button, the
questionnaire filled in with the mouse and keyboard, the result; for the program however it was
started (test_program.py, test_installer.py)."""

from desktop import SCREEN, SHOW, WINE_SHOW, wait_until
from layout import (CHECK_BOXES, CLIENT_SIZES, DONE_BUTTON, ELO_EDIT, INTRO, INTRO_BUTTON,
                    NAME_EDIT, QUESTIONNAIRE, RESULT, RESULT_BUTTON, centre, tick_box)
from sheets import check_result_reads
from under_wine import (hold_click, park_pointer, photograph, steady_photograph, type_into,
                        window_functions)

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


def walk_through(desktop, program, sheet, references, update_references, result_png,
                 questionnaire_png=None):
    """The whole walk with one sheet, from the intro to the program's end: the questionnaire
    filled in (and saved to questionnaire_png, if given, with the pointer off it), the result read
    back against its reference (and saved to result_png), and the result's button pressed."""
    questionnaire = walk_to_the_questionnaire(desktop)
    fill_in(desktop, questionnaire, sheet)
    if questionnaire_png:
        park_pointer(desktop)
        steady_photograph(desktop, questionnaire).save(questionnaire_png)
    result = show_the_result(desktop, questionnaire)
    check_result_reads(sheet, references, update_references, result_png,
                       lambda: photograph(desktop, result),
                       lambda: steady_photograph(desktop, result))
    hold_click(desktop, result, RESULT_BUTTON.centre, RESULT_BUTTON.rectangle)
    program.expect_exit(0)
