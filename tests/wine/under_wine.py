"""The Windows program under Wine on a desktop of tests/desktop: a Wine prefix of the
desktop's own, and a hand on the mouse and keyboard slow enough for Qt on Windows."""

import shutil
import subprocess
import weakref
from contextlib import contextmanager
from pathlib import Path

from desktop import REACH, SHOW, WINE_PREFIX, wait_until
from Xlib import X
from Xlib.ext import xtest

# makes a prefix with Wine's quirks set, as the program's own run under Wine does
WINE_PREFIX_SCRIPT = Path(__file__).resolve().parents[2] / "scripts/wine-prefix.sh"


def make_wine_prefix(desktop, prefix=None):
    """A new Wine prefix, in the desktop's folder unless given, which every later wine command
    there uses."""
    prefix = prefix or desktop.folder / "wineprefix"
    made = set_up(desktop, ["bash", str(WINE_PREFIX_SCRIPT), str(prefix)], subprocess.PIPE)
    desktop.environment.update(line.split("=", 1) for line in made.stdout.decode().splitlines())
    # a steady caret, so that a test sees each typed character by the change it makes
    set_up(desktop, ["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "CursorBlinkRate",
                     "/t", "REG_SZ", "/d", "-1", "/f"])
    return prefix


def set_up(desktop, command, output=None):
    """Runs a step of the prefix's making, its complaints (and output, unless taken) logged."""
    with open(desktop.folder / "wine-setup.log", "ab") as log:
        return subprocess.run(command, env=desktop.environment, stdin=subprocess.DEVNULL,
                              stdout=output or log, stderr=log, check=True, timeout=WINE_PREFIX)


def remove_wine_prefix(desktop):
    """Ends the prefix's Wine server and removes the prefix: hundreds of megabytes."""
    subprocess.run(["wineserver", "--kill"], env=desktop.environment, check=False, timeout=SHOW)
    shutil.rmtree(desktop.environment["WINEPREFIX"], ignore_errors=True)


@contextmanager
def own_wine_prefix(desktop, prefix):
    """A new Wine prefix for what the block runs on the desktop; the desktop's own one after."""
    environment = dict(desktop.environment)
    # Wine links the user's Desktop and Documents to the home: a private one, not the machine's
    home = prefix.parent / "home"
    home.mkdir(parents=True, exist_ok=True)
    desktop.environment["HOME"] = str(home)
    try:
        yield make_wine_prefix(desktop, prefix)
    finally:
        remove_wine_prefix(desktop)
        desktop.environment.clear()
        desktop.environment.update(environment)


def system32(desktop):
    return desktop.folder / "wineprefix/drive_c/windows/system32"


def photograph(desktop, window, rectangle=None):
    """The window's client area, or a (left, top, width, height) rectangle of it."""
    image = desktop.capture(window, rectangle)
    assert image is not None, "the window is not on the screen"
    return image


def steady_photograph(desktop, window, rectangle=None):
    """A photograph taken once several in a row agree: the window has stopped changing, which
    under Wine takes more than two pictures to tell."""
    return desktop.painted(window, SHOW, rectangle, agreeing=4)


# Qt on Windows reads the mouse buttons' state when it handles a press, as a user's hand leaves
# time for; so each step waits until the program shows it before the next.


def hold_click(desktop, window, spot, control, settles=False):
    """Clicks at spot, in client coordinates, holding the button until the control (a rectangle
    of the window) shows the press; with settles, also until it shows the release."""
    left, top = desktop.geometry(window)[:2]
    xtest.fake_input(desktop.x, X.MotionNotify, x=left + spot[0], y=top + spot[1])
    desktop.x.sync()
    before = steady_photograph(desktop, window, control)
    xtest.fake_input(desktop.x, X.ButtonPress, 1)
    desktop.x.sync()
    pressed = desktop.changed(window, control, before, SHOW)
    xtest.fake_input(desktop.x, X.ButtonRelease, 1)
    desktop.x.sync()
    if settles:
        desktop.changed(window, control, pressed, SHOW)


def park_pointer(desktop):
    """Moves the pointer to the screen's corner, where it hovers over no control."""
    xtest.fake_input(desktop.x, X.MotionNotify, x=0, y=0)
    desktop.x.sync()


def caret_column(desktop, window, edit, take=photograph):
    """Where the caret of the edit, a rectangle of the window, stands: the right end of the dark
    ink inside its white field, which is the caret's, after the text (it does not blink in the
    prefix); None while the edit shows no caret, or no white field yet."""
    left, top, width, height = edit
    field = take(desktop, window, (left + 3, top + 3, width - 6, height - 6)).convert("L")
    ink = field.point(lambda value: 255 if value < 128 else 0)
    box = ink.getbbox()
    if box is None or ink.histogram()[255] > field.width * field.height // 2:
        return None
    return box[2]


# Wine drops now and then the first key that comes while it is still making a newly shown window
# ready (seen under Debian 12's Wine 8.0): that key alone is pressed again, up to this many times;
# without it, wine's walks fail now and then at the engine name's first character.
FIRST_KEY_TRIES = 3
# the windows of each desktop that have taken a key since they showed, by their X id
_keyed_windows = weakref.WeakKeyDictionary()


def type_into(desktop, window, edit, text):
    """Types text into the focused edit, a rectangle of the window, a character at a time, each
    once the caret has moved past the one before. A key that moves no caret fails the test, but for
    the first key that the window takes after it shows (FIRST_KEY_TRIES)."""
    keyed = _keyed_windows.setdefault(desktop, set())
    for character in text:
        # read from the painted edit: a window that Wine has only begun to draw is dark all over
        before = wait_until(lambda: caret_column(desktop, window, edit, steady_photograph),
                            f"the caret in {edit}", timeout=SHOW)
        tries = 1 if window.id in keyed else FIRST_KEY_TRIES
        keyed.add(window.id)
        for attempt in range(1, tries + 1):
            desktop.type_text(character)
            try:
                wait_until(lambda: (caret_column(desktop, window, edit) or 0) > before,
                           f"{character!r} to move the caret", timeout=REACH)
                break
            except AssertionError:
                if attempt == tries:
                    raise


def window_functions(desktop, window):
    """What the window lets the window manager do with it (the Motif hints' functions)."""
    hints = window.get_full_property(desktop.atom("_MOTIF_WM_HINTS"), X.AnyPropertyType)
    motif_hints_functions = 1
    if not hints or not hints.value[0] & motif_hints_functions:
        return None
    return hints.value[1]
