"""The program's web page walked through in headless Chromium as a user does: by pointer and by
keyboard in a desktop browser, by touch on phones upright and turned. Every result is read against
the tests' own table (sheets.py), each window's controls against its form, and each window is
checked by axe-core; a picture of every window is left in the output folder."""

from pathlib import Path

import pytest
from axe import violations
from in_browser import Page, emulate_screen, stop_emulating

from layout import (CHECK_BOXES, CLIENT_SIZES, FIRST_FRAME_BOXES, INTRO, QUESTIONNAIRE, RESULT,
                    SECOND_FRAME_BOXES, designed_rectangles)
from sheets import SHEETS

ENDED = "project1 has ended.\nStart again"
# Each window's controls in the order Tab visits them, as the form orders them
TAB_ORDERS = {
    INTRO: ["Form1-Button1"],
    QUESTIONNAIRE: ["Form2-Edit1", "Form2-Edit2",
                    *(f"Form2-CheckBox{number}" for number in FIRST_FRAME_BOXES + SECOND_FRAME_BOXES),
                    "Form2-Button1"],
    RESULT: ["Form3-Button1"],
}
DESKTOP = (1280, 1024)
PHONES = [pytest.param((320, 568), id="320x568"),
          pytest.param((360, 740), id="360x740"), pytest.param((740, 360), id="360x740-turned"),
          pytest.param((390, 844), id="390x844"), pytest.param((844, 390), id="390x844-turned")]
# what a phone asks of its text and of everything a finger presses, in CSS pixels
SMALLEST_TEXT = 16
SMALLEST_TARGET = 44

# Every element of the shown window that shows text, or that a finger presses: where it stands,
# its text's size, and whether it is a target.
PARTS = """
const window = [...document.querySelectorAll("section.window")].find((w) => !w.hidden);
const parts = [...window.querySelectorAll(
  ".title, .close, .label, legend, .edit, .button, .check, .statement")];
return {scrollWidth: document.documentElement.scrollWidth, innerWidth,
        parts: parts.map((e) => {
          const r = e.getBoundingClientRect();
          return {id: e.id || e.className || e.tagName, left: r.left, right: r.right,
                  width: r.width, height: r.height,
                  size: parseFloat(getComputedStyle(e).fontSize),
                  target: e.matches(".close, .edit, .button, .check")};
        })};
"""


@pytest.fixture
def phone(browser, server, request):
    """The page on a phone of the parameter's size: its browser, its screen, its touch."""
    width, height = request.param
    emulate_screen(browser, width, height, ratio=3, phone=True)
    try:
        yield Page(browser, server.url).open()
    finally:
        stop_emulating(browser)


# The desktop walk whose pictures the docs show
DOCS_SHEET = "clone-both-ways"


@pytest.fixture
def pictures(screenshots, request):
    """save(page, name, window=None, docs_name=None): a picture of the screen, or of the window
    where one is given, as screenshots/NAME.png in the output folder, and, for a picture the docs
    show, also as DOCS_NAME.png in the --docs-screenshots folder where the run was given one."""
    docs = request.config.getoption("--docs-screenshots")

    def save(page, name, window=None, docs_name=None):
        page.save_screenshot(screenshots / f"{name}.png", window)
        if docs and docs_name:
            page.save_screenshot(Path(docs) / f"{docs_name}.png", window)
    return save


def result_texts(page, result):
    return [page.control(result, name).get_property("textContent")
            for name in ("Label2", "Label3", "Button1")]


def expected_texts(sheet):
    return [sheet.sentence, sheet.verdict, sheet.button]


def reach(page, title, press):
    """The window of that title, reached from the intro with nothing entered, by press()."""
    window = page.window(INTRO)
    for step, name in ((QUESTIONNAIRE, "Button1"), (RESULT, "Button1")):
        if window["title"] == title:
            break
        press(page.control(window, name))
        window = page.window(step)
    return window


def check_ended(page):
    """The page says that the program has ended, and its message has the focus: a screen reader
    reads it out, and a held Enter does not start the program again."""
    assert page.ended() == ENDED
    assert page.focused_id() == "end-message"


# Where each line of the result's labels stands against the label's own box.
LINE_CENTRES = """
return [...document.querySelectorAll("#Form3 .label")].map((label) => {
  const box = label.getBoundingClientRect(), range = document.createRange();
  range.selectNodeContents(label);
  const lines = new Map();
  for (const part of range.getClientRects()) {
    const top = Math.round(part.top), line = lines.get(top);
    lines.set(top, line ? [Math.min(line[0], part.left), Math.max(line[1], part.right)]
                        : [part.left, part.right]);
  }
  return {id: label.id, centre: box.left + box.width / 2,
          lines: [...lines.values()].map(([left, right]) => (left + right) / 2)};
});
"""


def check_labels_centred(page):
    """Every line of the result's labels stands centred in the window, as the desktop centres
    them."""
    for label in page.browser.execute_script(LINE_CENTRES):
        assert label["lines"], label
        # within half a blank, which a line that wraps keeps at its end
        assert all(abs(line - label["centre"]) <= 3 for line in label["lines"]), label


def check_fits_phone(page):
    """Nothing of the shown window lies past the screen's sides, its text is large enough to read
    and everything a finger presses is large enough to hit."""
    laid_out = page.browser.execute_script(PARTS)
    width = laid_out["innerWidth"]
    assert laid_out["scrollWidth"] <= width
    for part in laid_out["parts"]:
        assert part["left"] >= 0 and part["right"] <= width + 0.5, part
        assert part["size"] >= SMALLEST_TEXT, part
        if part["target"]:
            assert part["width"] >= SMALLEST_TARGET and part["height"] >= SMALLEST_TARGET, part


@pytest.mark.parametrize("sheet", SHEETS, ids=lambda sheet: sheet.name)
def test_walk_by_pointer(page, sheet, pictures):
    docs = sheet.name == DOCS_SHEET
    intro = page.window(INTRO)
    pictures(page, f"desktop-{sheet.name}-intro", intro, docs and "web/intro")
    page.click_on(page.control(intro, "Button1"))
    questionnaire = page.window(QUESTIONNAIRE)
    page.click_on(page.control(questionnaire, "Edit1"))
    page.type(sheet.engine_name)
    page.click_on(page.control(questionnaire, "Edit2"))
    page.type(sheet.elo)
    for number in sheet.ticked:
        page.click_on(page.control(questionnaire, f"CheckBox{number}").find_element(
            "css selector", "input"))
    pictures(page, f"desktop-{sheet.name}-questionnaire", questionnaire,
             docs and "web/questionnaire")
    page.click_on(page.control(questionnaire, "Button1"))

    result = page.window(RESULT)
    pictures(page, f"desktop-{sheet.name}-result", result, docs and "web/result")
    assert result_texts(page, result) == expected_texts(sheet)
    page.click_on(page.control(result, "Button1"))
    check_ended(page)
    assert page.seen()["violations"] == []


def test_walk_by_keyboard(page):
    sheet = SHEETS[1]
    page.window(INTRO)
    assert page.focused_id() == "Form1-Button1"
    page.press("enter")
    page.window(QUESTIONNAIRE)
    visited = []
    while not visited or visited[-1] != "Form2-Button1":
        visited.append(page.focused_id())
        if visited[-1] == "Form2-Edit1":
            page.type(sheet.engine_name)
        elif visited[-1] == "Form2-Edit2":
            page.type(sheet.elo)
        elif visited[-1] in {f"Form2-CheckBox{number}" for number in sheet.ticked}:
            page.press("space")
        if visited[-1] != "Form2-Button1":
            page.press("tab")
        assert len(visited) < 40, visited
    assert visited == TAB_ORDERS[QUESTIONNAIRE]
    page.press("enter")

    result = page.window(RESULT)
    assert page.focused_id() == "Form3-Button1"
    assert result_texts(page, result) == expected_texts(sheet)
    page.press("enter")
    check_ended(page)


@pytest.mark.parametrize("phone", PHONES, indirect=True)
def test_walk_by_touch(phone, pictures, request):
    page, sheet = phone, SHEETS[3]
    name = request.node.callspec.id
    intro = page.window(INTRO)
    check_fits_phone(page)
    pictures(page, f"phone-{name}-intro", docs_name=f"phone/{name}-intro")
    page.tap_on(page.control(intro, "Button1"))

    questionnaire = page.window(QUESTIONNAIRE)
    for edit, text in (("Edit1", sheet.engine_name), ("Edit2", sheet.elo)):
        page.tap_on(page.control(questionnaire, edit))
        assert page.focused_id() == f"Form2-{edit}"
        page.type_on_screen_keyboard(text)
    for number in sheet.ticked:
        # the statement's words, not the box: the whole row is the box's label
        page.tap_on(page.control(questionnaire, f"CheckBox{number}").find_element(
            "css selector", ".statement"))
    check_fits_phone(page)
    page.browser.execute_script("scrollTo(0, 0)")
    pictures(page, f"phone-{name}-questionnaire", docs_name=f"phone/{name}-questionnaire")
    page.tap_on(page.control(questionnaire, "Button1"))

    result = page.window(RESULT)
    check_fits_phone(page)
    pictures(page, f"phone-{name}-result", docs_name=f"phone/{name}-result")
    assert result_texts(page, result) == expected_texts(sheet)
    check_labels_centred(page)
    # the tap that ends the program is over, its click included, and pressed nothing after it
    page.tap_on(page.control(result, "Button1"))
    check_ended(page)
    assert page.seen()["clicks"][-1] == "Form3-Button1"
    assert page.state() == "ended"
    assert page.seen()["violations"] == []


@pytest.mark.parametrize("title", [INTRO, QUESTIONNAIRE, RESULT])
def test_controls_stand_where_the_form_places_them(page, title):
    window = reach(page, title, page.click_on)
    left, top, width, height = window["client"]
    assert (width, height) == CLIENT_SIZES[title]
    section = page.rect(page.browser.find_element("id", window["id"]))
    page_width, page_height = page.browser.execute_script("return [innerWidth, innerHeight]")
    assert abs(section[0] + section[2] / 2 - page_width / 2) <= 1
    assert abs(section[1] + section[3] / 2 - page_height / 2) <= 1
    for name, designed in designed_rectangles(title).items():
        shown = page.rect(page.control(window, name))
        shown = (shown[0] - left, shown[1] - top, shown[2], shown[3])
        # the result centres its labels on the window's width, as the desktop does
        sides = (1, 3) if title == RESULT and name.startswith("Label") else (0, 1, 2, 3)
        assert all(abs(shown[side] - designed[side]) <= 2 for side in sides), (name, shown)


def test_every_box_shows_its_statement(page):
    questionnaire = reach(page, QUESTIONNAIRE, page.click_on)
    shown = {number: page.control(questionnaire, f"CheckBox{number}").find_element(
        "css selector", ".statement").get_property("textContent") for number in CHECK_BOXES}
    assert shown == {number: box.name for number, box in CHECK_BOXES.items()}


# The focused element: its id or, for a close box, "close"; BODY once the focus has left the page's
# controls for the browser's own.
FOCUSED = """
const focused = document.activeElement;
if (focused.matches(".close")) return "close";
const owner = focused.closest("[id]");
return owner ? owner.id : focused.tagName;
"""


@pytest.mark.parametrize("title", [INTRO, QUESTIONNAIRE, RESULT])
def test_tab_visits_the_controls_then_the_close_box(page, title):
    reach(page, title, page.click_on)
    visited = [page.browser.execute_script(FOCUSED)]
    while visited[-1] != "BODY" and len(visited) < 40:
        page.press("tab")
        visited.append(page.browser.execute_script(FOCUSED))
    assert visited == [*TAB_ORDERS[title], "close", "BODY"]


# What the page needs and no more: its own files, and the compiling of its own WebAssembly.
POLICY = {
    "default-src": {"'self'"},
    "script-src": {"'self'", "'wasm-unsafe-eval'"},
    "object-src": {"'none'"},
    "base-uri": {"'none'"},
    "form-action": {"'none'"},
}
POLICIES = """
return [...document.querySelectorAll('meta[http-equiv="Content-Security-Policy" i]')]
  .map((meta) => meta.content);
"""


def test_the_policy_allows_only_what_the_page_needs(page):
    page.window(INTRO)
    policies = page.browser.execute_script(POLICIES)
    assert len(policies) == 1, policies
    directives = [directive.split() for directive in policies[0].split(";") if directive.strip()]
    assert {name: set(sources) for name, *sources in directives} == POLICY
    assert len(directives) == len(POLICY), directives


@pytest.mark.parametrize("size", [pytest.param(DESKTOP, id="desktop"),
                                  pytest.param((360, 740), id="phone")])
@pytest.mark.parametrize("title", [INTRO, QUESTIONNAIRE, RESULT])
def test_axe_finds_nothing_wrong(browser, server, axe, title, size):
    width, height = size
    emulate_screen(browser, width, height, ratio=1 if size == DESKTOP else 3,
                   phone=size != DESKTOP)
    try:
        page = Page(browser, server.url).open()
        reach(page, title, page.click_on)
        assert violations(browser, axe) == []
    finally:
        stop_emulating(browser)


MARKUP = '<b>x</b><img src=x onerror="document.title=\'taken\'">'
# the most characters a desktop edit holds: QLineEdit's own limit
LONGEST_NAME = "W" * 32767


@pytest.mark.parametrize("how, name, kept, sentence", [
    pytest.param("type", MARKUP, MARKUP, f"{MARKUP} scored 1260 Quib Points!",
                 id="markup-shown-as-typed"),
    pytest.param("paste", "Deep Lousy 1.0\nits second line\n", "Deep Lousy 1.0",
                 "Deep Lousy 1.0 scored 1260 Quib Points!", id="paste-keeps-the-first-line"),
    pytest.param("paste", "Crashy\r\nAgain", "Crashy", "Crashy scored 1260 Quib Points!",
                 id="paste-of-windows-lines"),
    pytest.param("type", "  Blank  ", "  Blank  ", "  Blank   scored 1260 Quib Points!",
                 id="blanks-kept"),
    # the browser keeps a NUL, as the desktop's edit does, and the core scores the name whole
    pytest.param("paste", "Lousy\0Knight\nits second line", "Lousy\0Knight",
                 "Lousy\0Knight scored 1260 Quib Points!", id="nul-kept"),
    # as much as the desktop's edit holds, however it comes in
    pytest.param("insert", "W" * 40000, LONGEST_NAME, f"{LONGEST_NAME} scored 1260 Quib Points!",
                 id="longest-name-entered"),
    pytest.param("paste", "W" * 40000 + "\nits second line", LONGEST_NAME,
                 f"{LONGEST_NAME} scored 1260 Quib Points!", id="longest-name-pasted"),
])
def test_the_name_is_shown_as_entered(page, how, name, kept, sentence):
    questionnaire = reach(page, QUESTIONNAIRE, page.click_on)
    edit = page.control(questionnaire, "Edit1")
    page.click_on(edit)
    {"type": page.type, "paste": page.paste, "insert": page.type_on_screen_keyboard}[how](name)
    assert edit.get_property("value") == kept
    page.click_on(page.control(questionnaire, "Button1"))
    result = page.window(RESULT)
    label = page.control(result, "Label2")
    assert label.get_property("textContent") == sentence
    assert label.get_property("childElementCount") == 0
    assert page.browser.title == "project1"


# Where the result's sentence stands: its text's extent, the window's client area, what the page
# shows just outside the client's left edge on the sentence's line, and the page's own width.
SENTENCE_PLACE = """
const label = arguments[0], client = label.closest(".client");
const range = document.createRange();
range.selectNodeContents(label);
const text = range.getBoundingClientRect(), area = client.getBoundingClientRect();
const outside = document.elementFromPoint(area.left - 4, text.top + text.height / 2);
return {textCentre: text.left + text.width / 2, textWidth: text.width,
        clientCentre: area.left + area.width / 2, clientWidth: area.width,
        seenOutside: outside === label || label.contains(outside),
        scrollWidth: document.documentElement.scrollWidth, innerWidth};
"""


def test_a_sentence_wider_than_the_window_is_centred_and_cut_at_its_edges(page):
    questionnaire = reach(page, QUESTIONNAIRE, page.click_on)
    page.click_on(page.control(questionnaire, "Edit1"))
    page.type("W" * 150)
    page.click_on(page.control(questionnaire, "Button1"))
    result = page.window(RESULT)
    place = page.browser.execute_script(SENTENCE_PLACE, page.control(result, "Label2"))
    assert place["textWidth"] > place["innerWidth"] > place["clientWidth"], place
    assert abs(place["textCentre"] - place["clientCentre"]) <= 1, place
    # the window's edges cut it, as the desktop's do, and the page does not scroll sideways
    assert not place["seenOutside"], place
    assert place["scrollWidth"] <= place["innerWidth"], place


@pytest.mark.parametrize("title", [INTRO, QUESTIONNAIRE, RESULT])
def test_the_close_box_ends_the_program(page, title):
    window = reach(page, title, page.click_on)
    page.click_on(page.browser.find_element("css selector", f"#{window['id']} .close"))
    check_ended(page)
    # the questionnaire's close box scores nothing: the result window was never filled in
    sentence = page.browser.find_element("id", "Form3-Label2").get_property("textContent")
    assert (sentence == SHEETS[0].sentence) == (title == RESULT)


def test_start_again_starts_the_program_afresh(page):
    sheet = SHEETS[1]
    questionnaire = reach(page, QUESTIONNAIRE, page.click_on)
    for edit, text in (("Edit1", sheet.engine_name), ("Edit2", sheet.elo)):
        page.click_on(page.control(questionnaire, edit))
        page.type(text)
    for number in sheet.ticked:
        page.click_on(page.control(questionnaire, f"CheckBox{number}").find_element(
            "css selector", "input"))
    page.click_on(page.control(questionnaire, "Button1"))
    page.click_on(page.control(page.window(RESULT), "Button1"))
    check_ended(page)
    page.click_on(page.browser.find_element("id", "again"))

    questionnaire = reach(page, QUESTIONNAIRE, page.click_on)
    assert [page.control(questionnaire, edit).get_property("value")
            for edit in ("Edit1", "Edit2")] == ["", ""]
    assert [number for number in CHECK_BOXES if page.control(
        questionnaire, f"CheckBox{number}").find_element(
        "css selector", "input").get_property("checked")] == []


def test_a_page_without_its_core_says_so(page_without_wasm):
    page_without_wasm.wait_for_state("failed")
    assert page_without_wasm.browser.find_element("id", "end-message").text == (
        "project1 could not be loaded.")
