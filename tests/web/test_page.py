"""The program in its web page, walked through as a user would in a browser: the intro's button,
the questionnaire filled in with the pointer and the keyboard, the result read back against a
reference picture, the program's end as the page tells it, and a page that cannot load."""

import pytest

from layout import (CLIENT_SIZES, DONE_BUTTON, FIRST_FRAME_BOXES, INTRO, INTRO_BUTTON,
                    QUESTIONNAIRE, RESULT, RESULT_BUTTON, SECOND_FRAME_BOXES, centre, tick_box)
from sheets import SHEETS, check_result_reads


def check_designed_and_centred(page, window):
    assert window.client[2:] == CLIENT_SIZES[window.title], window.title
    # the whole window, with the title bar and border that Qt draws in the page, in the middle
    left, top, width, height = window.frame
    page_width, page_height = page.viewport()
    assert abs(left + width / 2 - page_width / 2) <= 1, (window.title, window.frame)
    assert abs(top + height / 2 - page_height / 2) <= 1, (window.title, window.frame)


def picture_in_page(page, window, path, margin=24):
    """The window with its title bar and a margin of the page around it, for a person to see."""
    left, top, width, height = window.frame
    page.park_pointer()
    page.photograph((left - margin, top - margin, width + 2 * margin, height + 2 * margin)).save(path)


def walk_to_the_questionnaire(page, screenshots=None):
    intro = page.window(INTRO)
    check_designed_and_centred(page, intro)
    if screenshots:
        picture_in_page(page, intro, screenshots / "web-intro.png")
    page.click_in(intro, INTRO_BUTTON.centre)
    questionnaire = page.window(QUESTIONNAIRE)
    page.wait_until_gone(INTRO)
    check_designed_and_centred(page, questionnaire)
    return questionnaire


def fill_in(page, questionnaire, sheet):
    # the name's edit has the focus once the window is shown; Tab goes on to the Elo's
    page.type(sheet.engine_name)
    page.press("tab")
    page.type(sheet.elo)
    for number in sheet.ticked:
        page.click_in(questionnaire, centre(tick_box(number)))


def show_the_result(page, press):
    press()
    result = page.window(RESULT)
    page.wait_until_gone(QUESTIONNAIRE)
    check_designed_and_centred(page, result)
    return result


def check_result(page, result, sheet, screenshots, references, update_references, name):
    def take():
        page.park_pointer()
        return page.photograph(result.client)

    check_result_reads(sheet, references, update_references,
                       screenshots / f"web-result-{name}.png", take)


def check_ended(page):
    assert page.exit_code() == 0
    assert not page.windows()
    assert page.notice() == "project1 has ended.\n\nStart again"


@pytest.mark.parametrize("sheet", SHEETS, ids=[sheet.name for sheet in SHEETS])
def test_the_result_shows_the_score_and_its_button_ends_the_program(
    page, sheet, screenshots, references, update_references
):
    pictured = screenshots if sheet is SHEETS[1] else None
    questionnaire = walk_to_the_questionnaire(page, pictured)
    fill_in(page, questionnaire, sheet)
    if pictured:
        picture_in_page(page, questionnaire, screenshots / "web-questionnaire.png")
    result = show_the_result(page, lambda: page.click_in(questionnaire, DONE_BUTTON.centre))
    check_result(page, result, sheet, screenshots, references, update_references, sheet.name)
    if pictured:
        picture_in_page(page, result, screenshots / "web-result.png")

    page.click_in(result, RESULT_BUTTON.centre)
    check_ended(page)


def test_a_keyboard_user_goes_from_the_intro_to_the_end(
    page, screenshots, references, update_references
):
    sheet = SHEETS[2]
    page.window(INTRO)
    # the intro's button has the focus; Space presses a button, as on the desktop
    page.press("space")
    page.window(QUESTIONNAIRE)
    page.type(sheet.engine_name)
    page.press("tab")
    page.type(sheet.elo)
    # Enter in an edit presses no button
    page.press("enter")
    # Tab walks the boxes, the first frame's and then the second's, and ends on the button
    for number in FIRST_FRAME_BOXES + SECOND_FRAME_BOXES:
        page.press("tab")
        if number in sheet.ticked:
            page.press("space")
    assert page.find(QUESTIONNAIRE)
    page.press("tab")
    result = show_the_result(page, lambda: page.press("space"))
    check_result(page, result, sheet, screenshots, references, update_references, "keyboard")
    page.press("space")
    check_ended(page)


def test_a_pasted_name_keeps_its_first_line(page, screenshots, references, update_references):
    sheet = SHEETS[1]
    questionnaire = walk_to_the_questionnaire(page)
    page.paste(f"{sheet.engine_name}\nwhat came on the next line")
    page.press("tab")
    page.type(sheet.elo)
    for number in sheet.ticked:
        page.click_in(questionnaire, centre(tick_box(number)))
    result = show_the_result(page, lambda: page.click_in(questionnaire, DONE_BUTTON.centre))
    check_result(page, result, sheet, screenshots, references, update_references, "paste")


def test_closing_the_result_by_its_box_ends_the_program_and_it_starts_again(page):
    questionnaire = walk_to_the_questionnaire(page)
    result = show_the_result(page, lambda: page.click_in(questionnaire, DONE_BUTTON.centre))
    page.click_centre_of(result.close_box)
    check_ended(page)

    page.click_centre_of(page.element("again"))
    page.window(INTRO)
    assert page.state() == "running"


def test_closing_the_intro_by_its_box_ends_the_program(page):
    intro = page.window(INTRO)
    # a window of fixed size offers no maximise, only its close box
    assert intro.title_bar_buttons == 1
    page.click_centre_of(intro.close_box)
    check_ended(page)


def test_a_page_that_cannot_load_its_program_says_so(page_without_wasm):
    page_without_wasm.wait_for_state("failed")
    assert page_without_wasm.notice().startswith("project1 could not be loaded.")
    assert not page_without_wasm.windows()
