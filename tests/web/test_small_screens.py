"""The page where a shared link is opened: on a phone, upright and turned, walked through by touch
as a person's finger does it, and in a desktop browser whose page is shorter than the
questionnaire. Every window must be whole on the screen, its title bar and button included.
Chromium's own emulation makes the phone: the screen's size and pixel ratio, a phone's browser
(which lays the page out by its viewport tag) and a touch screen."""

import pytest
from desktop import PAGE, wait_until
from in_browser import Page, emulate_screen, stop_emulating

from layout import (DONE_BUTTON, ELO_EDIT, INTRO, INTRO_BUTTON, NAME_EDIT, QUESTIONNAIRE, RESULT,
                    RESULT_BUTTON, centre, tick_box)
from sheets import SHEETS, check_result_reads

PHONE_RATIO = 3
PHONES = {"360x740": (360, 740), "390x844": (390, 844)}


def check_whole_on_screen(page, window):
    """The window, its frame included, lies inside the part of the page the screen shows."""
    left, top, width, height = page.on_screen(window.frame)
    screen_width, screen_height = page.screen_size()
    assert left >= 0 and top >= 0, (window.title, (left, top, width, height))
    assert left + width <= screen_width + 0.5 and top + height <= screen_height + 0.5, (
        window.title, (left, top, width, height), (screen_width, screen_height))


def check_keyboard_at(page, window, edit):
    def typing_into_the_edit():
        focused = page.focused_element()
        if not focused or focused["tag"] != "INPUT":
            return None
        left, top, width, height = edit.rectangle
        x, y = window.at((left, top))
        fx, fy, fwidth, fheight = focused["box"]
        centre_x, centre_y = fx + fwidth / 2, fy + fheight / 2
        return x <= centre_x <= x + width and y <= centre_y <= y + height

    assert wait_until(typing_into_the_edit, "the page's text input at the edit", PAGE)


@pytest.fixture
def screen(browser, server, request):
    """The page opened on the screen that the test's parameter names: (width, height, phone)."""
    width, height, phone = request.param
    emulate_screen(browser, width, height, PHONE_RATIO if phone else 1, phone)
    try:
        yield Page(browser, server.url).open()
    finally:
        stop_emulating(browser)


def phone_screens(upright=True, turned=True):
    cases = []
    for name, (width, height) in PHONES.items():
        if upright:
            cases.append(pytest.param((width, height, True), id=f"phone-{name}"))
        if turned:
            cases.append(pytest.param((height, width, True), id=f"phone-{name}-turned"))
    return cases


@pytest.mark.parametrize("screen", phone_screens(turned=False), indirect=True)
def test_a_finger_walks_the_program_to_its_end_on_a_phone(
    screen, screenshots, references, update_references, request
):
    page = screen
    sheet = SHEETS[1]
    size = request.node.callspec.id.removeprefix("phone-")
    intro = page.window(INTRO)
    check_whole_on_screen(page, intro)
    page.photograph().save(screenshots / f"phone-{size}-intro.png")
    page.tap_in(intro, INTRO_BUTTON.centre)

    questionnaire = page.window(QUESTIONNAIRE)
    page.wait_until_gone(INTRO)
    check_whole_on_screen(page, questionnaire)
    # A tap on an edit gives it the focus, and the page's text input, which brings up the phone's
    # keyboard, stands at the edit's caret: the browser keeps the element it types into in view
    # above its keyboard.
    page.tap_in(questionnaire, NAME_EDIT.centre)
    check_keyboard_at(page, questionnaire, NAME_EDIT)
    page.type_on_screen_keyboard(sheet.engine_name)
    page.tap_in(questionnaire, ELO_EDIT.centre)
    page.type_on_screen_keyboard(sheet.elo)
    for number in sheet.ticked:
        page.tap_in(questionnaire, centre(tick_box(number)))
    page.photograph().save(screenshots / f"phone-{size}-questionnaire.png")
    page.tap_in(questionnaire, DONE_BUTTON.centre)

    result = page.window(RESULT)
    page.wait_until_gone(QUESTIONNAIRE)
    check_whole_on_screen(page, result)
    check_result_reads(sheet, references / f"phone-{size}", update_references,
                       screenshots / f"phone-{size}-result-{sheet.name}.png",
                       lambda: page.photograph(result.client))
    page.photograph().save(screenshots / f"phone-{size}-result.png")
    page.tap_in(result, RESULT_BUTTON.centre)
    assert page.exit_code() == 0


@pytest.mark.parametrize("screen", phone_screens(upright=False), indirect=True)
def test_every_window_is_whole_on_a_turned_phone(screen):
    page = screen
    intro = page.window(INTRO)
    check_whole_on_screen(page, intro)
    page.tap_in(intro, INTRO_BUTTON.centre)
    questionnaire = page.window(QUESTIONNAIRE)
    check_whole_on_screen(page, questionnaire)
    page.tap_in(questionnaire, centre(tick_box(1)))
    page.tap_in(questionnaire, DONE_BUTTON.centre)
    check_whole_on_screen(page, page.window(RESULT))


@pytest.mark.parametrize("screen", [pytest.param((1024, 557, False), id="desktop-1024x557")],
                         indirect=True)
def test_a_short_desktop_page_scrolls_to_the_questionnaires_button(screen, screenshots, references):
    page = screen
    sheet = SHEETS[2]
    intro = page.window(INTRO)
    check_whole_on_screen(page, intro)
    page.click_in(intro, INTRO_BUTTON.centre)
    page.window(QUESTIONNAIRE)
    # The wheel over the page scrolls it down to the boxes below its edge, ticked from the last
    # up: the first click lands on a scrolled page, and the page must stay where it is between
    # the press and the release. Then up to the edits, and down again to the button.
    for number in reversed(sheet.ticked):
        page.click_in(page.scrolled_to(QUESTIONNAIRE, centre(tick_box(number))),
                      centre(tick_box(number)))
    page.click_in(page.scrolled_to(QUESTIONNAIRE, NAME_EDIT.centre), NAME_EDIT.centre)
    page.type(sheet.engine_name)
    page.press("tab")
    page.type(sheet.elo)
    page.click_in(page.scrolled_to(QUESTIONNAIRE, DONE_BUTTON.centre), DONE_BUTTON.centre)
    page.window(RESULT)
    # the result is drawn as in a page large enough for it
    check_result_reads(sheet, references, False, screenshots / f"short-result-{sheet.name}.png",
                       lambda: page.photograph(page.find(RESULT).client))
    page.click_in(page.scrolled_to(RESULT, RESULT_BUTTON.centre), RESULT_BUTTON.centre)
    assert page.exit_code() == 0
