"""The page in the reader's own scheme, as the browser is told it by the DevTools protocol: dark,
and forced colours (a high-contrast theme) light and dark. Each is walked and checked by axe-core
as the light page is, and each window's edges, focus ring and ticked boxes are looked for on the
screen; the light scheme is what it was before any of them."""

import io
import math

import pytest
import test_page
from PIL import Image

from sheets import SHEETS

SCHEMES = {
    "dark": [{"name": "prefers-color-scheme", "value": "dark"}],
    "forced-colours": [{"name": "forced-colors", "value": "active"}],
    "forced-colours-dark": [{"name": "forced-colors", "value": "active"},
                            {"name": "prefers-color-scheme", "value": "dark"}],
}
# WCAG's least contrast for what tells a control apart: its edge, its focus ring, its tick
SEEN = 3.0
# how far out of a control its focus ring is looked for, in CSS pixels
RING = (1, 2, 3)
# how far in from a box's edge its tick is looked for
TICK = 3

phone = test_page.phone
pictures = test_page.pictures

# Each control of the shown window that must stand out from what surrounds it, with the window
# itself first: its id and its (left, top, width, height) in CSS pixels.
EDGED = """
const window = [...document.querySelectorAll("section.window")].find((w) => !w.hidden);
return [window, ...window.querySelectorAll(".edit, .button, .check input")].map((e) => {
  const r = e.getBoundingClientRect();
  return [e.id || e.closest("[id]").id, [r.left, r.top, r.width, r.height]];
});
"""

# Every element's computed style and its ::before's, in the document's order.
STYLES = """
return [...document.querySelectorAll("*")].map((element) => [null, "::before"].map((pseudo) => {
  const style = getComputedStyle(element, pseudo);
  return [...style].map((property) => `${property}: ${style.getPropertyValue(property)}`);
}));
"""
CONTRAST = """
const done = arguments[arguments.length - 1];
axe.run(document, {runOnly: ["color-contrast"], resultTypes: ["violations"]}).then(
  (results) => done(results.violations.map((v) => v.nodes.map((n) => n.target.join(" ")))),
  (error) => done([String(error)]));
"""
SCHEMES_SHEET = """
for (const sheet of document.styleSheets) {
  if (sheet.href.endsWith("/schemes.css")) sheet.disabled = arguments[0];
}
"""


@pytest.fixture
def scheme(browser, request):
    browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": SCHEMES[request.param]})
    try:
        yield request.param
    finally:
        browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


@pytest.fixture
def scheme_pictures(pictures, scheme):
    """The walks' pictures under the scheme's names: SCHEME/NAME in the output folder, and
    NAME-SCHEME among the docs' pictures, never over the light ones."""
    def save(page, name, window=None, docs_name=None):
        docs = docs_name and f"{docs_name.replace(f'-{scheme}', '')}-{scheme}"
        pictures(page, f"{scheme}/{name}", window, docs)
    return save


def each_scheme(test):
    return pytest.mark.parametrize("scheme", list(SCHEMES), indirect=True)(test)


def luminance(rgb):
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
    red, green, blue = map(linear, rgb[:3])
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(first, second):
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def screen(browser):
    return Image.open(io.BytesIO(browser.get_screenshot_as_png())).convert("RGB")


def edge_contrast(image, rectangle):
    """How well a rectangle's left and top edges stand out from just outside them: the lesser of
    the two, each the most its outermost two pixels differ from a pixel three outside."""
    left, top, width, height = rectangle
    row, column = math.floor(top + height / 2), math.floor(left + width / 2)
    left, top = math.floor(left), math.floor(top)
    sides = [[(left - 3, row), (left, row), (left + 1, row)],
             [(column, top - 3), (column, top), (column, top + 1)]]
    return min(max(contrast(image.getpixel(outside), image.getpixel(pixel)) for pixel in edge)
               for outside, *edge in sides)


def ring_contrast(before, after, rectangle):
    """How well a focus ring stands out: along each side, one to three pixels out, the median
    contrast of the screen with the control focused against the screen without, at the distance
    it is greatest; the least of the four sides."""
    left, top, width, height = rectangle
    right, bottom = left + width, top + height
    rows = range(math.ceil(top), math.floor(bottom))
    columns = range(math.ceil(left), math.floor(right))
    sides = []
    for out in RING:
        sides.append([[(math.floor(left - out), y) for y in rows],
                      [(math.floor(right + out - 1), y) for y in rows],
                      [(x, math.floor(top - out)) for x in columns],
                      [(x, math.floor(bottom + out - 1)) for x in columns]])

    def median(side):
        ratios = sorted(contrast(before.getpixel(p), after.getpixel(p)) for p in side)
        return ratios[len(ratios) // 2]
    return min(max(median(at[side]) for at in sides) for side in range(4))


@each_scheme
def test_walk_by_pointer_in_the_readers_scheme(scheme, page, scheme_pictures, axe):
    test_page.test_walk_by_pointer(page, SHEETS[1], scheme_pictures)
    # the end's message and its button, by axe's rule of text contrast
    page.browser.execute_script(axe)
    assert page.browser.execute_async_script(CONTRAST) == []


@each_scheme
@pytest.mark.parametrize("phone", [pytest.param((360, 740), id="360x740")], indirect=True)
def test_walk_by_touch_in_the_readers_scheme(scheme, phone, scheme_pictures, request):
    test_page.test_walk_by_touch(phone, scheme_pictures, request)


@each_scheme
@pytest.mark.parametrize("size", [pytest.param(test_page.DESKTOP, id="desktop"),
                                  pytest.param((360, 740), id="phone")])
@pytest.mark.parametrize("title", [test_page.INTRO, test_page.QUESTIONNAIRE, test_page.RESULT])
def test_axe_finds_nothing_wrong_in_the_readers_scheme(scheme, browser, server, axe, title, size):
    test_page.test_axe_finds_nothing_wrong(browser, server, axe, title, size)


@each_scheme
@pytest.mark.parametrize("title", [test_page.INTRO, test_page.QUESTIONNAIRE, test_page.RESULT])
def test_every_control_its_focus_and_its_tick_are_seen(scheme, page, title):
    window = test_page.reach(page, title, page.click_on)
    first = page.focused_id()
    page.browser.execute_script("document.activeElement.blur()")
    image = screen(page.browser)
    for name, rectangle in page.browser.execute_script(EDGED):
        assert edge_contrast(image, rectangle) >= SEEN, (name, rectangle)

    # the keyboard once round the window's controls, back to the first, each one's ring looked
    # for against the screen with nothing focused; the first box ticked and unticked on the way
    ticked, visited = False, []
    while not visited or visited[-1] != first:
        page.press("tab")
        visited.append(page.focused_id())
        assert len(visited) < 40, visited
        after = screen(page.browser)
        element = page.browser.switch_to.active_element
        if visited[-1] is None or not visited[-1].startswith(window["id"]):
            continue  # the browser's own stop between the page's last control and its first
        assert ring_contrast(image, after, page.rect(element)) >= SEEN, visited[-1]
        if not ticked and element.get_attribute("type") == "checkbox":
            page.press("space")
            box = screen(page.browser)
            page.press("space")
            # inside the box's edge: the tick itself, not a box that changed or went
            left, top, width, height = (math.floor(side) for side in page.rect(element))
            assert max(contrast(after.getpixel((x, y)), box.getpixel((x, y)))
                       for x in range(left + TICK, left + width - TICK)
                       for y in range(top + TICK, top + height - TICK)) >= SEEN, visited[-1]
            ticked = True
    assert ticked == (title == test_page.QUESTIONNAIRE)


@pytest.mark.parametrize("title", [test_page.INTRO, test_page.QUESTIONNAIRE, test_page.RESULT])
def test_the_light_scheme_is_as_it_was(page, title):
    test_page.reach(page, title, page.click_on)
    # the pointer off the controls, whose hover the stylesheet's change would not keep
    page.browser.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": 0, "y": 0})
    with_schemes = page.browser.execute_script(STYLES)
    page.browser.execute_script(SCHEMES_SHEET, True)
    without = page.browser.execute_script(STYLES)
    page.browser.execute_script(SCHEMES_SHEET, False)
    assert with_schemes == without
