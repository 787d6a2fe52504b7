"""The program in its web page, walked through as a user would in a browser: the intro's button,
the questionnaire filled in with the pointer and the keyboard, the result read back against a
reference picture, the program's end as the page tells it, and a page that cannot load."""

import pytest
from in_browser import VIEWPORT
from PIL import Image
from virtual_desktop import same_pixels, wait_until

from layout import (CLIENT_SIZES, DONE_BUTTON, FIRST_FRAME_BOXES, INTRO, INTRO_BUTTON,
                    QUESTIONNAIRE, RESULT, RESULT_BUTTON, SECOND_FRAME_BOXES, centre)
from sheets import SHEETS, check_box


def check_designed_and_centred(window):
    assert window.client[2:] == CLIENT_SIZES[window.title], window.title
    # the whole window, with the title bar and border that Qt draws in the page, in the middle
    left, top, width, height = window.frame
    assert abs(left + width / 2 - VIEWPORT[0] / 2) <= 1, (window.title, window.frame)
    assert abs(top + height / 2 - VIEWPORT[1] / 2) <= 1, (window.title, window.frame)


def walk_to_the_questionnaire(page, screenshots=None):
    intro = page.window(INTRO)
    check_designed_and_centred(intro)
    if screenshots:
        page.photograph().save(screenshots / "web-intro.png")
    page.click_in(intro, centre(INTRO_BUTTON))
    questionnaire = page.window(QUESTIONNAIRE)
    page.wait_until_gone(INTRO)
    check_designed_and_centred(questionnaire)
    return questionnaire


def fill_in(page, questionnaire, sheet):
    # the name's edit has the focus once the window is shown; Tab goes on to the Elo's
    page.type(sheet.engine_name)
    page.press("tab")
    page.type(sheet.elo)
    for number in sheet.ticked:
        _, tick_box = check_box(number)
        page.click_in(questionnaire, tick_box)


def show_the_result(page, press):
    press()
    result = page.window(RESULT)
    page.wait_until_gone(QUESTIONNAIRE)
    check_designed_and_centred(result)
    return result


def check_result_reads(page, result, sheet, screenshots, references, update_references, name):
    """The result's client area shows what its reference picture shows: a person looked at each
    reference when it was made (--update-references) and saw the sheet's sentence, verdict and
    button."""
    reference_path = references / f"result-{sheet.name}.png"
    if update_references:
        references.mkdir(exist_ok=True)
        page.park_pointer()
        page.photograph(result.client).save(reference_path)
        print(f"{reference_path.name}: check that it reads {sheet.sentence!r}, "
              f"{sheet.verdict!r} and {sheet.button!r}")
        return
    reference = Image.open(reference_path).convert("RGB")
    shown = [None]

    def looks_right():
        page.park_pointer()
        shown[0] = page.photograph(result.client)
        return same_pixels(shown[0], reference)

    try:
        wait_until(looks_right, "the result to look like its reference", timeout=30)
    finally:
        shown_path = screenshots / f"web-result-{name}.png"
        shown[0].save(shown_path)
    assert same_pixels(shown[0], reference), (
        f"the result differs from {reference_path}, which reads {sheet.sentence!r}, "
        f"{sheet.verdict!r} and {sheet.button!r}; it showed {shown_path}"
    )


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
        page.park_pointer()
        page.photograph().save(screenshots / "web-questionnaire.png")
    result = show_the_result(page, lambda: page.click_in(questionnaire, centre(DONE_BUTTON)))
    check_result_reads(page, result, sheet, screenshots, references, update_references,
                       sheet.name)
    if pictured:
        page.photograph().save(screenshots / "web-result.png")

    page.click_in(result, centre(RESULT_BUTTON))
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
    check_result_reads(page, result, sheet, screenshots, references, update_references,
                       "keyboard")
    page.press("space")
    check_ended(page)


def test_a_pasted_name_keeps_its_first_line(page, screenshots, references, update_references):
    sheet = SHEETS[1]
    questionnaire = walk_to_the_questionnaire(page)
    page.paste(f"{sheet.engine_name}\nwhat came on the next line")
    page.press("tab")
    page.type(sheet.elo)
    for number in sheet.ticked:
        _, tick_box = check_box(number)
        page.click_in(questionnaire, tick_box)
    result = show_the_result(page, lambda: page.click_in(questionnaire, centre(DONE_BUTTON)))
    check_result_reads(page, result, sheet, screenshots, references, update_references, "paste")


def test_closing_the_result_by_its_box_ends_the_program_and_it_starts_again(page):
    questionnaire = walk_to_the_questionnaire(page)
    result = show_the_result(page, lambda: page.click_in(questionnaire, centre(DONE_BUTTON)))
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
