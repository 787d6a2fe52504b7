"""The program's web page served from a folder on 127.0.0.1 and opened in Debian's headless
Chromium through chromedriver, with a pointer and keyboard that the browser takes for a user's.
The windows are read from the elements that Qt puts in the page: each window's title bar, close
box and the canvas of its client area, in the page's coordinates."""

import base64
import functools
import io
import os
import threading
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

from desktop import PAGE, held_still, is_uniform, wait_until
from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.keys import Keys

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
WINDOW_SIZE = (1280, 1024)

# The windows shown in the page, from the elements of Qt's screen in its shadow root.
SHOWN_WINDOWS = """
const host = document.getElementById("qt-shadow-container");
if (!host || !host.shadowRoot) return [];
const box = (element) => {
  const r = element.getBoundingClientRect();
  return [r.left, r.top, r.width, r.height];
};
return [...host.shadowRoot.querySelectorAll(".qt-window")]
  .filter((window) => window.style.display === "block")
  .map((window) => {
    const buttons = [...window.querySelectorAll(".title-bar .action-button")]
      .filter((button) => getComputedStyle(button).display !== "none");
    return {
      title: window.querySelector(".window-name").textContent,
      frame: box(window),
      client: box(window.querySelector("canvas.qt-window-content")),
      buttons: buttons.length,
      close: box(buttons[buttons.length - 1]),
    };
  });
"""
# The title of the window whose element has the keyboard's focus, if any.
FOCUSED_WINDOW = """
const host = document.getElementById("qt-shadow-container");
const focused = host && host.shadowRoot && host.shadowRoot.activeElement;
const window = focused && focused.closest(".qt-window");
return window ? window.querySelector(".window-name").textContent : null;
"""
# The page's element that has the keyboard's focus, looked for into the shadow roots: its tag and
# where it is in the page.
FOCUSED_ELEMENT = """
let focused = document.activeElement;
while (focused && focused.shadowRoot && focused.shadowRoot.activeElement) {
  focused = focused.shadowRoot.activeElement;
}
if (!focused) return null;
const r = focused.getBoundingClientRect();
return {tag: focused.tagName, box: [r.left, r.top, r.width, r.height]};
"""
# A paste as the browser hands it to the focused element on Ctrl+V, with the text given.
PASTE = """
let focused = document.activeElement;
while (focused && focused.shadowRoot && focused.shadowRoot.activeElement) {
  focused = focused.shadowRoot.activeElement;
}
const data = new DataTransfer();
data.setData("text/plain", arguments[0]);
focused.dispatchEvent(new ClipboardEvent("paste", {clipboardData: data, bubbles: true,
                                                   cancelable: true, composed: true}));
"""


class QuietHandler(SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass


class PageServer:
    """Python's http.server on a free port of 127.0.0.1, serving one folder, as run.sh --web."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=str(folder))
        self._server = ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._server.shutdown()
        self._server.server_close()


def start_chromium(folder):
    """Headless Chromium with a profile of its own in folder, one CSS pixel to a screen pixel."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", f"--window-size={WINDOW_SIZE[0]},{WINDOW_SIZE[1]}",
                     "--force-device-scale-factor=1", "--hide-scrollbars",
                     "--no-first-run", f"--user-data-dir={folder / 'profile'}"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        # Chromium's sandbox refuses root, as CI and a Debian root run the tests
        options.add_argument("--no-sandbox")
    service = Service(CHROMEDRIVER, log_output=str(folder / "chromedriver.log"))
    return webdriver.Chrome(options=options, service=service)


# Where the page's layout is on the screen: the visible part's offset in the page and its zoom.
VISUAL_VIEWPORT = """
const visual = window.visualViewport;
return visual ? [visual.offsetLeft, visual.offsetTop, visual.scale, visual.width, visual.height]
              : [0, 0, 1, innerWidth, innerHeight];
"""

# How far the page is scrolled, in its CSS pixels, the zoom at which the screen shows it and the
# screen's pixels to a CSS pixel.
PAGE_SCROLL = """
return [scrollX, scrollY, window.visualViewport ? visualViewport.scale : 1, devicePixelRatio];
"""


def emulate_screen(browser, width, height, ratio=1, phone=False):
    """The page shown as on a screen of width x height CSS pixels at a pixel ratio; a phone's
    also has a touch screen and a phone's browser, which lays the page out by its viewport tag."""
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": phone,
        "screenWidth": width, "screenHeight": height,
        "screenOrientation": ({"type": "portraitPrimary", "angle": 0} if height >= width
                              else {"type": "landscapePrimary", "angle": 90}),
    })
    browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                            {"enabled": phone, "maxTouchPoints": 5 if phone else 1})


def stop_emulating(browser):
    browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})


class Window:
    """A window in the page as last read: its title, frame, client area and close box."""

    def __init__(self, shown):
        self.title = shown["title"]
        self.frame = tuple(round(v) for v in shown["frame"])
        self.client = tuple(round(v) for v in shown["client"])
        self.close_box = tuple(round(v) for v in shown["close"])
        self.title_bar_buttons = shown["buttons"]

    def at(self, point):
        """A point of the client area in the page's coordinates."""
        return self.client[0] + point[0], self.client[1] + point[1]


class Page:
    """The page open in the browser, and the user's hands on it."""

    def __init__(self, browser, url):
        self.browser = browser
        self.url = url

    def open(self):
        self.browser.get(self.url)
        return self

    def viewport(self):
        """The page's width and height in CSS pixels, which are the screen's here."""
        return tuple(self.browser.execute_script("return [innerWidth, innerHeight]"))

    def state(self):
        return self.browser.execute_script("return document.documentElement.dataset.state")

    def wait_for_state(self, state, timeout=PAGE):
        wait_until(lambda: self.state() == state, f"the page to be {state!r}", timeout)

    def exit_code(self):
        """The exit code that the program's end reported to the page, once it has ended."""
        self.wait_for_state("ended")
        code = self.browser.execute_script("return document.documentElement.dataset.exitCode")
        return int(code)

    def notice(self):
        """What the page itself says, outside the program: its message and its button."""
        return self.browser.execute_script(
            "const notice = document.getElementById('notice');"
            "return notice.hidden ? '' : notice.innerText.trim();"
        )

    def element(self, element_id):
        """The rectangle of one of the page's own elements."""
        rect = self.browser.find_element("id", element_id).rect
        return tuple(round(rect[key]) for key in ("x", "y", "width", "height"))

    def windows(self):
        return [Window(shown) for shown in self.browser.execute_script(SHOWN_WINDOWS)]

    def find(self, title):
        return next((window for window in self.windows() if window.title == title), None)

    def window(self, title, timeout=PAGE):
        """The window once it is shown, painted (its client area drawn, and the same in two
        pictures after that) and has the keyboard, as each of the program's windows takes it
        when shown: keys pressed before then would go to no window."""
        found = wait_until(lambda: self.find(title), f"the window {title!r}", timeout)

        def drawn():
            image = self.photograph(found.client, glance=True)
            return None if is_uniform(image) else image

        held_still(drawn, f"{title!r} to be painted", timeout, agreeing=2)
        wait_until(lambda: self.browser.execute_script(FOCUSED_WINDOW) == title,
                   f"{title!r} to have the keyboard", timeout)
        return self.find(title)

    def wait_until_gone(self, title, timeout=PAGE):
        wait_until(lambda: not self.find(title), f"{title!r} to go", timeout)

    def on_screen(self, rectangle):
        """A (left, top, width, height) rectangle of the page where the screen shows it, in the
        screen's CSS pixels: where the page is zoomed or scrolled, not where it is laid out."""
        left, top, scale, _, _ = self.browser.execute_script(VISUAL_VIEWPORT)
        x, y, width, height = rectangle
        return ((x - left) * scale, (y - top) * scale, width * scale, height * scale)

    def screen_size(self):
        """The part of the page that the screen shows, in the screen's CSS pixels."""
        _, _, scale, width, height = self.browser.execute_script(VISUAL_VIEWPORT)
        return width * scale, height * scale

    def tap(self, position):
        """A finger's tap at a point of the page. The DevTools protocol takes the point in the
        page's CSS pixels, as the page's own events report it, whatever the page's zoom."""
        x, y = position
        point = {"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 0}
        self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                     {"type": "touchStart", "touchPoints": [point]})
        self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                     {"type": "touchEnd", "touchPoints": []})

    def tap_in(self, window, point):
        self.tap(window.at(point))

    def focused_element(self):
        """The tag and page rectangle of the element that has the keyboard's focus."""
        return self.browser.execute_script(FOCUSED_ELEMENT)

    def type_on_screen_keyboard(self, text):
        """Text as a phone's on-screen keyboard hands it to the focused element."""
        self.browser.execute_cdp_cmd("Input.insertText", {"text": text})

    def click(self, position):
        x, y = position
        actions = ActionChains(self.browser)
        actions.w3c_actions.pointer_action.move_to_location(int(x), int(y))
        actions.w3c_actions.pointer_action.click()
        actions.perform()

    def scrolled_to(self, title, point):
        """The window once the page is scrolled, by the mouse wheel over the page's corner, until
        a point of the window's client area is in view."""

        def in_view():
            window = self.find(title)
            _, y = window.at(point)
            _, height = self.viewport()
            if 4 <= y <= height - 4:
                return window
            origin = ScrollOrigin.from_viewport(1, 1)
            ActionChains(self.browser).scroll_from_origin(origin, 0, int(y - height / 2)).perform()
            return None

        return wait_until(in_view, f"{title!r} scrolled to {point}", PAGE)

    def click_in(self, window, point):
        self.click(window.at(point))

    def click_centre_of(self, rectangle):
        left, top, width, height = rectangle
        self.click((left + width // 2, top + height // 2))

    def park_pointer(self):
        """The pointer off every window, so that no control shows it hovering."""
        actions = ActionChains(self.browser)
        actions.w3c_actions.pointer_action.move_to_location(1, 1)
        actions.perform()

    def type(self, text):
        ActionChains(self.browser).send_keys(text).perform()

    def press(self, key):
        ActionChains(self.browser).send_keys(getattr(Keys, key.upper())).perform()

    def paste(self, text):
        self.browser.execute_script(PASTE, text)

    def photograph(self, rectangle=None, glance=False):
        """The page as shown, or the part of it in a (left, top, width, height) rectangle, in
        the screen's pixels: where the page is zoomed, or the screen has a pixel ratio, the
        rectangle is taken as large as the screen shows it. A glance takes it at one pixel to
        the CSS pixel the screen shows, quick enough on a phone's screen (three pixels to one)
        to see two pictures alike between the blinks of an edit's caret."""
        if not rectangle:
            return Image.open(io.BytesIO(self.browser.get_screenshot_as_png())).convert("RGB")
        left, top, width, height = rectangle
        scroll_x, scroll_y, scale, ratio = self.browser.execute_script(PAGE_SCROLL)
        shot = self.browser.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png",
            "clip": {"x": left + scroll_x, "y": top + scroll_y, "width": width,
                     "height": height, "scale": scale / ratio if glance else scale},
        })
        return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")
