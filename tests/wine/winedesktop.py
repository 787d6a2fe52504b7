"""A private desktop for the Windows program under Wine: an Xvfb display with a window manager, a
D-Bus session, a runtime folder and a Wine prefix of its own, and the program driven on it as a
user would, through the X server (python-xlib with XTEST) and photographed with Pillow."""

import os
import shutil
import subprocess
import time
from pathlib import Path

from PIL import Image, ImageChops
from Xlib import X, Xatom, display, error, protocol
from Xlib.ext import xtest

SCREEN_SIZE = (1280, 1024)
SYSTEM_PATH = "/usr/sbin:/usr/bin:/sbin:/bin"
# Wine's own quirks, set in its prefix and environment, never in the program: Wine has no Arial,
# and Qt's GDI font engine under Wine drops some glyphs that its FreeType engine draws.
FONT_REPLACEMENTS = {"Arial": "Liberation Sans"}
QT_PLATFORM = "windows:fontengine=freetype"


def wait_for(what, condition, timeout):
    """Polls condition until it returns something true, which is returned; fails at the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(f"gave up after {timeout} s waiting for {what}")
        time.sleep(0.05)


class Desktop:
    """Xvfb, openbox, a D-Bus session and a Wine prefix, all under one temporary folder."""

    def __init__(self, folder: Path):
        self.folder = folder
        self.children = []
        home = folder / "home"
        runtime = folder / "runtime"
        home.mkdir()
        runtime.mkdir(mode=0o700)
        self.env = {
            "PATH": SYSTEM_PATH,
            "HOME": str(home),
            "XDG_RUNTIME_DIR": str(runtime),
            "XDG_CONFIG_HOME": str(home / ".config"),
            "XDG_DATA_HOME": str(home / ".local/share"),
            "XDG_CACHE_HOME": str(home / ".cache"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "WINEPREFIX": str(folder / "wineprefix"),
            "WINEARCH": "win64",
            "WINEDEBUG": "-all",
            # no .NET or HTML engine to offer, and no menu entries written for the prefix
            "WINEDLLOVERRIDES": "mscoree,mshtml,winemenubuilder.exe=d",
            # Wine hands WINEQT_X to a Windows program as QT_X
            "WINEQT_QPA_PLATFORM": QT_PLATFORM,
        }
        try:
            self._start_display()
            self._start_session_bus()
            self._start_window_manager()
            self._make_wine_prefix()
        except BaseException:
            self.close()
            raise

    def _spawn(self, command, log_name, **options):
        log = open(self.folder / log_name, "wb")
        child = subprocess.Popen(
            command, env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=log, **options
        )
        log.close()
        self.children.append(child)
        return child

    def _start_display(self):
        read_end, write_end = os.pipe()
        width, height = SCREEN_SIZE
        self._spawn(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            "xvfb.log",
            pass_fds=(write_end,),
        )
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            raise RuntimeError(f"Xvfb did not start: see {self.folder / 'xvfb.log'}")
        self.env["DISPLAY"] = f":{number}"
        self.x = display.Display(self.env["DISPLAY"])
        self.root = self.x.screen().root

    def _start_session_bus(self):
        socket = Path(self.env["XDG_RUNTIME_DIR"]) / "bus"
        self._spawn(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={socket}"],
            "dbus.log",
        )
        wait_for("the D-Bus session bus", socket.exists, 10)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={socket}"

    def _start_window_manager(self):
        self._spawn(["openbox", "--sm-disable"], "openbox.log")
        check = self.x.intern_atom("_NET_SUPPORTING_WM_CHECK")
        wait_for("openbox", lambda: self.root.get_full_property(check, X.AnyPropertyType), 10)

    def _make_wine_prefix(self):
        self.run_wine(["wineboot", "--init"], timeout=180)
        # a steady caret, so that a test sees each typed character by the change it makes
        self.run_wine(
            ["reg", "add", r"HKCU\Control Panel\Desktop", "/v", "CursorBlinkRate",
             "/t", "REG_SZ", "/d", "-1", "/f"],
            timeout=60,
        )
        for family, replacement in FONT_REPLACEMENTS.items():
            self.run_wine(
                ["reg", "add", r"HKCU\Software\Wine\Fonts\Replacements",
                 "/v", family, "/t", "REG_SZ", "/d", replacement, "/f"],
                timeout=60,
            )

    def run_wine(self, arguments, timeout):
        with open(self.folder / "wine-setup.log", "ab") as log:
            subprocess.run(["wine", *arguments], env=self.env, stdin=subprocess.DEVNULL,
                           stdout=log, stderr=log, check=True, timeout=timeout)

    @property
    def system32(self):
        return Path(self.env["WINEPREFIX"]) / "drive_c/windows/system32"

    def start(self, program, log_path):
        return RunningProgram(self, program, log_path)

    def close(self):
        if "WINEPREFIX" in self.env and shutil.which("wineserver"):
            subprocess.run(["wineserver", "--kill"], env=self.env, check=False, timeout=30)
        if hasattr(self, "x"):
            self.x.close()
        for child in reversed(self.children):
            child.terminate()
            try:
                child.wait(timeout=10)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
        # hundreds of megabytes, unlike the logs beside it
        shutil.rmtree(self.env["WINEPREFIX"], ignore_errors=True)

    # What a user sees and does on this desktop.

    def _atom(self, name):
        return self.x.intern_atom(name)

    def title_of(self, window):
        try:
            name = window.get_full_property(self._atom("_NET_WM_NAME"), self._atom("UTF8_STRING"))
        except error.XError:
            return None
        return name.value.decode() if name else None

    def shown_windows(self):
        """The managed windows that are on screen, as {title: window}."""
        clients = self.root.get_full_property(self._atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
        shown = {}
        for window_id in clients.value if clients else []:
            window = self.x.create_resource_object("window", window_id)
            try:
                viewable = window.get_attributes().map_state == X.IsViewable
            except error.XError:
                continue
            title = self.title_of(window)
            if viewable and title is not None:
                shown[title] = window
        return shown

    def client_rect(self, window):
        """The window's client area on the screen: (left, top, width, height)."""
        geometry = window.get_geometry()
        origin = self.root.translate_coords(window, 0, 0)
        return origin.x, origin.y, geometry.width, geometry.height

    # Qt on Windows reads the mouse buttons' state when it handles a press, as a user's hand
    # leaves time for, so each step waits until the program shows it before the next.

    def click(self, window, spot, control, settles=False):
        """Clicks at spot, in client coordinates, holding the button until the control (a box of
        (left, top, right, bottom)) shows the press; with settles, also until it shows the
        release."""
        left, top, _, _ = self.client_rect(window)
        xtest.fake_input(self.x, X.MotionNotify, x=left + spot[0], y=top + spot[1])
        self.x.sync()
        # the control's look under the pointer, before the press
        before = self.steady_photograph(window, control)
        xtest.fake_input(self.x, X.ButtonPress, 1)
        self.x.sync()
        pressed = self.wait_for_change(window, control, before)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.x.sync()
        if settles:
            self.wait_for_change(window, control, pressed)

    def steady_photograph(self, window, box=None, agreeing=4, timeout=30):
        """A photograph taken once several in a row agree: the window has stopped changing."""
        last = [self.photograph(window, box)]
        agreed = [0]

        def steady():
            photograph = self.photograph(window, box)
            agreed[0] = agreed[0] + 1 if same_pixels(photograph, last[0]) else 0
            last[0] = photograph
            return agreed[0] >= agreeing

        wait_for("the window to stop changing", steady, timeout)
        return last[0]

    def wait_for_change(self, window, box, before, timeout=30):
        """Waits until the box of the window looks different from before; returns its look."""

        def changed():
            now = self.photograph(window, box)
            return None if same_pixels(now, before) else now

        return wait_for(f"a change in {box}", changed, timeout)

    def park_pointer(self):
        """Moves the pointer to the screen's corner, where it hovers over no control."""
        xtest.fake_input(self.x, X.MotionNotify, x=0, y=0)
        self.x.sync()

    def type_into(self, window, edit, text):
        """Types text into the focused edit, a box of (left, top, right, bottom), a character at a
        time, each once the edit shows the one before (the caret does not blink here)."""
        shift = self.x.keysym_to_keycode(0xFFE1)  # XK_Shift_L
        for character in text:
            # Latin-1 characters have their own code point as keysym
            keysym = ord(character)
            keycode = self.x.keysym_to_keycode(keysym)
            if not keycode:
                raise ValueError(f"no key types {character!r}")
            shifted = self.x.keycode_to_keysym(keycode, 0) != keysym
            before = self.photograph(window, edit)
            if shifted:
                xtest.fake_input(self.x, X.KeyPress, shift)
            xtest.fake_input(self.x, X.KeyPress, keycode)
            xtest.fake_input(self.x, X.KeyRelease, keycode)
            if shifted:
                xtest.fake_input(self.x, X.KeyRelease, shift)
            self.x.sync()
            self.wait_for_change(window, edit, before)

    def close_by_its_box(self, window):
        """What the window manager sends when the close box in the frame is clicked."""
        protocols = self._atom("WM_PROTOCOLS")
        message = protocol.event.ClientMessage(
            window=window,
            client_type=protocols,
            data=(32, [self._atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
        )
        window.send_event(message)
        self.x.sync()

    def window_functions(self, window):
        """What the window lets the window manager do with it (the Motif hints' functions)."""
        hints = window.get_full_property(self._atom("_MOTIF_WM_HINTS"), X.AnyPropertyType)
        motif_hints_functions = 1
        if not hints or not hints.value[0] & motif_hints_functions:
            return None
        return hints.value[1]

    def photograph(self, window, box=None):
        """The window's client area, or a box of it (left, top, right, bottom), as an RGB image."""
        if box is None:
            _, _, width, height = self.client_rect(window)
            box = (0, 0, width, height)
        left, top, right, bottom = box
        raw = window.get_image(left, top, right - left, bottom - top, X.ZPixmap, 0xFFFFFFFF).data
        return Image.frombytes("RGB", (right - left, bottom - top), raw, "raw", "BGRX")


class RunningProgram:
    """The Windows program under Wine on a desktop, ended by its pid whatever the test did."""

    def __init__(self, desktop, program, log_path):
        self.desktop = desktop
        with open(log_path, "wb") as log:
            self.process = subprocess.Popen(
                ["wine", str(program)], env=desktop.env, stdin=subprocess.DEVNULL,
                stdout=log, stderr=log,
            )

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def wait_for_window(self, title, timeout=60):
        def shown():
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended ({self.process.returncode}) before "
                                     f"showing {title!r}")
            return self.desktop.shown_windows().get(title)

        return wait_for(f"the window {title!r}", shown, timeout)

    def wait_until_gone(self, title, timeout=30):
        wait_for(f"{title!r} to go", lambda: title not in self.desktop.shown_windows(), timeout)

    def exit_code(self, within):
        return self.process.wait(timeout=within)

    def wait_for_look(self, window, reference, timeout=30):
        """Waits until the window's client area shows exactly the reference image; returns the
        last photograph, which differs from the reference when the wait timed out."""
        last = [None]

        def looks_right():
            last[0] = self.desktop.photograph(window)
            return same_pixels(last[0], reference)

        try:
            wait_for("the window to look like its reference", looks_right, timeout)
        except TimeoutError:
            pass
        return last[0]


def same_pixels(first, second):
    return first.size == second.size and ImageChops.difference(first, second).getbbox() is None
