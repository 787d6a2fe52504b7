"""The page used with a screen reader: its accessibility turned on, as a screen reader's user does
with the page's hidden "Enable Screen Reader" button, and the program walked to its end. The
elements the page then holds for each window name its controls as the desktop's screen reader
reads them."""

import pytest
from desktop import PAGE, wait_until

from layout import (CHECK_BOXES, DONE_BUTTON, ELO_EDIT, FIRST_FRAME_BOXES, HEADING, INTRO,
                    INTRO_BUTTON, INTRO_LABELS, NAME_EDIT, QUESTIONNAIRE, RESULT, RESULT_BUTTON,
                    SECOND_FRAME_BOXES, centre, tick_box)
from sheets import SHEETS

# Presses the hidden button that turns the page's accessibility on, where a window offers it.
TURN_ON = """
const host = document.getElementById("qt-shadow-container");
const button = host && host.shadowRoot && [...host.shadowRoot.querySelectorAll("button")]
  .find((element) => element.textContent === "Enable Screen Reader");
if (!button) return false;
button.click();
return true;
"""
# What a screen reader finds in one window: each element of its accessibility layer that is not
# hidden, as its role and the name the reader speaks.
READ_WINDOW = """
const host = document.getElementById("qt-shadow-container");
const window = [...host.shadowRoot.querySelectorAll(".qt-window")]
  .find((element) => element.querySelector(".window-name").textContent === arguments[0]);
if (!window) return null;
const role = (element) => element.getAttribute("role")
  || (element.tagName === "INPUT" ? element.type : element.tagName.toLowerCase());
return [...window.querySelectorAll(".qt-window-a11y-container *")]
  .filter((element) => element.getAttribute("aria-hidden") !== "true")
  .map((element) => [role(element), element.getAttribute("aria-label") || element.textContent]);
"""


def read_window(page, title):
    return wait_until(lambda: page.browser.execute_script(READ_WINDOW, title),
                      f"{title!r}'s accessible elements", PAGE)


def names(read, role):
    return [name for element_role, name in read if element_role == role]


def test_turned_on_at_the_intro_the_program_works_to_its_end(page):
    sheet = SHEETS[1]
    intro = page.window(INTRO)
    assert wait_until(lambda: page.browser.execute_script(TURN_ON), "the page's accessibility",
                      PAGE)
    read = read_window(page, INTRO)
    assert names(read, "button") == [INTRO_BUTTON.name]
    assert names(read, "textarea") == [label.name for label in INTRO_LABELS]

    page.click_in(intro, INTRO_BUTTON.centre)
    questionnaire = page.window(QUESTIONNAIRE)
    page.wait_until_gone(INTRO)
    read = read_window(page, QUESTIONNAIRE)
    assert names(read, "checkbox") == [CHECK_BOXES[n].name
                                       for n in FIRST_FRAME_BOXES + SECOND_FRAME_BOXES]
    assert names(read, "text") == [NAME_EDIT.name, ELO_EDIT.name]
    assert names(read, "button") == [DONE_BUTTON.name]

    page.type(sheet.engine_name)
    page.press("tab")
    page.type(sheet.elo)
    for number in sheet.ticked:
        page.click_in(questionnaire, centre(tick_box(number)))
    page.click_in(questionnaire, DONE_BUTTON.centre)
    result = page.window(RESULT)
    read = read_window(page, RESULT)
    assert names(read, "textarea") == [HEADING.name, sheet.sentence, sheet.verdict]
    assert names(read, "button") == [sheet.button]

    page.click_in(result, RESULT_BUTTON.centre)
    assert page.exit_code() == 0


@pytest.mark.parametrize("name", ["<b>Bold</b> & Co", "Deep &amp; Lousy"])
def test_a_name_that_looks_like_markup_is_read_as_typed(page, name):
    intro = page.window(INTRO)
    assert wait_until(lambda: page.browser.execute_script(TURN_ON), "the page's accessibility",
                      PAGE)
    page.click_in(intro, INTRO_BUTTON.centre)
    questionnaire = page.window(QUESTIONNAIRE)
    page.type(name)
    page.click_in(questionnaire, DONE_BUTTON.centre)
    page.window(RESULT)
    read = read_window(page, RESULT)
    assert names(read, "textarea")[1].startswith(f"{name} scored ")
