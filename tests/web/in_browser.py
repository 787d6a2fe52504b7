"""The program's web page served from a folder on 127.0.0.1 and opened in Debian's headless
Chromium through chromedriver, with a pointer, a keyboard and a finger that the browser takes for
a user's. The windows are the page's own elements: a section per window, named by its title."""

import functools
import os
import threading
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

from desktop import PAGE, REACH, wait_until
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
WINDOW_SIZE = (1280, 1024)

# Before the page's own scripts: every Content-Security-Policy violation and every click, kept
# for the tests to read.
WATCH = """
window.seen = {violations: [], clicks: []};
document.addEventListener("securitypolicyviolation", (event) => {
  window.seen.violations.push(`${event.violatedDirective} ${event.blockedURI}`);
});
document.addEventListener("click", (event) => {
  const target = event.target.closest("[id]");
  window.seen.clicks.push(target ? target.id : event.target.tagName);
}, true);
"""

# The shown window's title, and its client area in the page's CSS pixels.
SHOWN_WINDOW = """
const shown = [...document.querySelectorAll("section.window")].filter((w) => !w.hidden);
if (shown.length !== 1) return null;
const window = shown[0];
const r = window.querySelector("form.client").getBoundingClientRect();
return {id: window.id, title: window.querySelector(".title").textContent,
        client: [r.left, r.top, r.width, r.height]};
"""

# A paste as the browser hands it to the focused element on Ctrl+V, with the text given.
PASTE = """
const data = new DataTransfer();
data.setData("text/plain", arguments[0]);
document.activeElement.dispatchEvent(new ClipboardEvent("paste", {
  clipboardData: data, bubbles: true, cancelable: true}));
"""


class QuietHandler(SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass

    def copyfile(self, source, outputfile):
        try:
            super().copyfile(source, outputfile)
        except ConnectionError:
            pass  # the browser dropped a request it no longer wanted, as Lighthouse does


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


def headless_flags():
    """Chromium's flags for a run with no screen and nothing of its own on the network."""
    flags = ["--headless=new", "--disable-gpu", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--no-first-run"]
    if os.geteuid() == 0:
        # Chromium's sandbox refuses root, as CI and a Debian root run the tests
        flags.append("--no-sandbox")
    return flags


def start_chromium(folder):
    """Headless Chromium with a profile of its own in folder, one CSS pixel to a screen pixel,
    and nothing of its own on the network."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in headless_flags() + [
            f"--window-size={WINDOW_SIZE[0]},{WINDOW_SIZE[1]}", "--force-device-scale-factor=1",
            "--hide-scrollbars", f"--user-data-dir={folder / 'profile'}"]:
        options.add_argument(argument)
    service = Service(CHROMEDRIVER, log_output=str(folder / "chromedriver.log"))
    return webdriver.Chrome(options=options, service=service)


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


class Page:
    """The page open in the browser, and the user's hands on it."""

    def __init__(self, browser, url):
        self.browser = browser
        self.url = url

    def open(self):
        self.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        self.browser.get(self.url)
        return self

    def state(self):
        return self.browser.execute_script("return document.documentElement.dataset.state")

    def wait_for_state(self, state, timeout=PAGE):
        wait_until(lambda: self.state() == state, f"the page to be {state!r}", timeout)

    def seen(self):
        """The policy violations and the clicks that the page has seen since it was opened."""
        return self.browser.execute_script("return window.seen")

    def shown(self):
        """The one window shown: its element's id, its title and client area; None otherwise."""
        return self.browser.execute_script(SHOWN_WINDOW)

    def window(self, title, timeout=PAGE):
        """The window once it is the one shown and the page's core is loaded."""
        return wait_until(
            lambda: (shown := self.shown()) and shown["title"] == title
            and self.state() == "running" and shown,
            f"the window {title!r}", timeout)

    def control(self, window, name):
        """The element of the window's control by its name in the form, e.g. Button1."""
        return self.browser.find_element("id", f"{window['id']}-{name}")

    def rect(self, element):
        """An element's (left, top, width, height) in the page's CSS pixels, as on the screen."""
        return tuple(self.browser.execute_script(
            "const r = arguments[0].getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];", element))

    def focused_id(self):
        return self.browser.execute_script(
            "const f = document.activeElement; return f.closest('[id]') && f.closest('[id]').id")

    def ended(self):
        """What the page says once the program has ended: its message and its button."""
        self.wait_for_state("ended")
        return self.browser.find_element("id", "end").text

    def click(self, position):
        x, y = position
        actions = ActionChains(self.browser)
        actions.w3c_actions.pointer_action.move_to_location(int(x), int(y))
        actions.w3c_actions.pointer_action.click()
        actions.perform()

    def click_on(self, element):
        """A click at the element's centre, scrolled into view first as a person scrolls to it."""
        self.browser.execute_script("arguments[0].scrollIntoView({block: 'nearest'})", element)
        left, top, width, height = self.rect(element)
        self.click((left + width / 2, top + height / 2))

    def tap(self, position):
        """A finger's tap at a point of the page, in its CSS pixels, as a phone's screen sends
        it: the touch, then the browser's own click after the finger lifts."""
        x, y = position
        point = {"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 0}
        self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                     {"type": "touchStart", "touchPoints": [point]})
        self.browser.execute_cdp_cmd("Input.dispatchTouchEvent",
                                     {"type": "touchEnd", "touchPoints": []})

    def tap_on(self, element):
        """A tap at the element's centre, scrolled into view first as a person scrolls to it."""
        self.browser.execute_script("arguments[0].scrollIntoView({block: 'center'})", element)
        clicks = len(self.seen()["clicks"])
        left, top, width, height = self.rect(element)
        self.tap((left + width / 2, top + height / 2))
        # the tap is over once its click has come
        wait_until(lambda: len(self.seen()["clicks"]) > clicks, "the tap's click", REACH)

    def type(self, text):
        ActionChains(self.browser).send_keys(text).perform()

    def type_on_screen_keyboard(self, text):
        """Text as a phone's on-screen keyboard hands it to the focused element."""
        self.browser.execute_cdp_cmd("Input.insertText", {"text": text})

    def press(self, key):
        ActionChains(self.browser).send_keys(getattr(Keys, key.upper())).perform()

    def paste(self, text):
        self.browser.execute_script(PASTE, text)

    def save_screenshot(self, path, window=None):
        """The screen as shown, or only the window's element where one is given."""
        path.parent.mkdir(parents=True, exist_ok=True)
        if window:
            self.browser.find_element("id", window["id"]).screenshot(str(path))
        else:
            self.browser.save_screenshot(str(path))
