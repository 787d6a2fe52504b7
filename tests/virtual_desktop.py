"""A desktop of one's own for the real program: an Xvfb display, a D-Bus session bus, a runtime
folder, a home and a fixed locale, a window manager where asked, and the program started on it.

Nothing is taken from the caller's environment but PATH and the sanitizers' options, so a run
from a bare shell, a desktop terminal or CI sees the same. Whatever is started here is ended by
its process id when the desktop closes, however the test went.
"""

import json
import os
import shutil
import signal
import subprocess
import tempfile
from contextlib import ExitStack
from dataclasses import dataclass, field
from pathlib import Path

import tenacity
from PIL import Image, ImageChops
from Xlib import X, Xatom, error, protocol
from Xlib.display import Display

SCREEN = (1280, 1024)
LOCALE = "C.UTF-8"
# The sanitizers' settings are the one thing of the caller's that reaches the program.
PASSED_THROUGH = ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")


@dataclass(frozen=True)
class WindowManager:
    """An X11 window manager the program is tried under, started as a user's session starts it."""

    command: tuple
    # its own settings
    environment: dict = field(default_factory=dict)
    # draws the title bar's buttons into the frame, where others give each button a window
    draws_its_buttons: bool = False
    # offers to maximise a window whose edges do not drag
    maximises_a_fixed_border: bool = False
    # maps a frame before it moves the frame to its place
    maps_frames_before_placing: bool = False


# The window managers of the desktops most users have: openbox (LXDE, LXQt), xfwm4 (Xfce),
# mutter (GNOME) and KWin (KDE Plasma), each on X11. xfwm4 composites by default, which only
# slows a virtual screen down; the settings daemon it starts over the desktop's D-Bus goes with
# its process group. mutter takes the X11 screen as GNOME's X11 session does. KWin draws its
# frames into X windows, where the tests read them, only without compositing.
# xfwm4 maximises a window whose edges do not drag; openbox maximises no window that it may not
# resize, and mutter and KWin none of fixed size, which is what keeps their edges still.
# mutter composites and draws a window only once its frame is in place; KWin moves every frame
# there from the screen's corner.
WINDOW_MANAGERS = {
    "openbox": WindowManager(command=("openbox",)),
    "xfwm4": WindowManager(
        command=("xfwm4", "--compositor=off"),
        draws_its_buttons=True,
        maximises_a_fixed_border=True,
    ),
    "mutter": WindowManager(
        command=("mutter", "--x11", "--replace", "--sm-disable"),
        draws_its_buttons=True,
        maps_frames_before_placing=True,
    ),
    "kwin": WindowManager(
        command=("kwin_x11", "--replace"),
        environment={"KWIN_COMPOSE": "N"},
        draws_its_buttons=True,
        maps_frames_before_placing=True,
    ),
}
# What a Wayland compositor's output shows, and the name of its socket in the runtime folder.
COMPOSITOR_SCREEN = (1920, 1080)
WAYLAND_SOCKET = "wayland-test"


@dataclass(frozen=True)
class Compositor:
    """A Wayland compositor the program is tried under, headless on the test's runtime folder."""

    # {width}, {height}, {scale} and {socket} are filled in
    command: tuple
    # what the desktop's session tells the programs it starts
    session: dict
    # the compositor's own settings
    environment: dict = field(default_factory=dict)
    # offers Wayland programs its own title bar and borders (xdg-decoration)
    frames_wayland_windows: bool = False
    # starts XWayland, which then is the desktop's X display; otherwise Xvfb stands in for it
    xwayland: bool = False
    # the program's windows are expected on that X display rather than on Wayland
    program_on_x11: bool = False
    # places a new window at the centre of the screen
    centres_new_windows: bool = False
    # runs only from a copy without the file capability that a container may refuse
    copied: bool = False
    # how the test photographs the compositor's output: the VirtualDesktop method's name
    photographer: str = ""
    # runs scripts over D-Bus (KWin's), which tell where it placed each window
    scripted: bool = False


# weston, --debug letting weston-screenshooter read it, with the program told to use Wayland; the
# compositors of KDE Plasma's and GNOME's own Wayland sessions, the program choosing for itself as
# a user's does there. KWin's scripts print to its log, and its screenshots need no permission.
# mutter runs the command after "--" once it is up, which tells XWayland's display.
COMPOSITORS = {
    "weston": Compositor(
        command=("weston", "--backend=headless-backend.so", "--width={width}",
                 "--height={height}", "--scale={scale}", "--use-pixman", "--socket={socket}",
                 "--idle-time=0", "--debug"),
        session={"QT_QPA_PLATFORM": "wayland"},
        photographer="_photograph_by_screenshooter",
    ),
    "kwin": Compositor(
        command=("kwin_wayland", "--virtual", "--width", "{width}", "--height", "{height}",
                 "--scale", "{scale}", "--socket", "{socket}", "--no-lockscreen"),
        session={"XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "KDE"},
        environment={"QT_LOGGING_RULES": "kwin_scripting=true",
                     "KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1"},
        frames_wayland_windows=True,
        centres_new_windows=True,
        copied=True,
        photographer="_photograph_by_kwin",
        scripted=True,
    ),
    "mutter": Compositor(
        command=("mutter", "--wayland", "--headless", "--virtual-monitor", "{width}x{height}",
                 "--wayland-display", "{socket}", "--", "sh", "-c",
                 'printf "%s\\n" "$DISPLAY" "$XAUTHORITY" > "$XDG_RUNTIME_DIR/x11-display";'
                 " exec sleep infinity"),
        session={"XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "GNOME"},
        xwayland=True,
        program_on_x11=True,
    ),
}
# Where X servers put their sockets; mutter starts XWayland only if all may write there, as
# systemd-tmpfiles leaves it on a booted system.
X11_SOCKETS = Path("/tmp/.X11-unix")


def wait_until(predicate, what, timeout, interval=0.02):
    """The first true value of predicate(); an AssertionError saying what once timeout passed."""

    def timed_out(_state):
        raise AssertionError(f"timed out after {timeout:g} s waiting for {what}")

    retrying = tenacity.Retrying(
        stop=tenacity.stop_after_delay(timeout),
        wait=tenacity.wait_fixed(interval),
        retry=tenacity.retry_if_result(lambda value: not value),
        retry_error_callback=timed_out,
    )
    return retrying(predicate)


def end(process, group=False, grace=5):
    """Ends a child by its pid, or with group the process group it leads, and reaps it."""
    send = (lambda sig: os.killpg(process.pid, sig)) if group else process.send_signal
    if process.poll() is None:
        send(signal.SIGTERM)
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            send(signal.SIGKILL)
            process.wait()
    if group:
        # whatever the leader started and left behind goes with it
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def keysym_for(character):
    """The X keysym that types one character: Latin-1 as itself, the rest by Unicode."""
    code = ord(character)
    if character in "\t\n":
        return {"\t": 0xFF09, "\n": 0xFF0D}[character]
    if 0x20 <= code <= 0x7E or 0xA0 <= code <= 0xFF:
        return code
    return 0x01000000 + code


def crop(image, rectangle):
    """The part of a picture inside a (left, top, width, height) rectangle, the one convention of
    the tests; Pillow's own crop takes right and bottom instead."""
    left, top, width, height = rectangle
    return image.crop((left, top, left + width, top + height))


def is_uniform(image):
    return all(low == high for low, high in image.getextrema())


def same_pixels(first, second):
    return first.size == second.size and ImageChops.difference(first, second).getbbox() is None


def held_still(take, what, timeout, agreeing=1, interval=0.03):
    """take()'s picture once agreeing pictures in a row have each matched the one before; a None
    from take, a picture not there yet, starts the count again."""
    previous, agreed = [None], [0]

    def settled():
        image = take()
        same = None not in (image, previous[0]) and same_pixels(image, previous[0])
        agreed[0] = agreed[0] + 1 if same else 0
        previous[0] = image
        return image if agreed[0] >= agreeing else None

    return wait_until(settled, what, timeout, interval)


def ink_columns(image, top, bottom, background):
    """First and last column in rows top..bottom-1 with a pixel not of the background colour."""
    rows = crop(image, (0, top, image.width, bottom - top))
    found = ImageChops.difference(rows, Image.new("RGB", rows.size, background)).getbbox()
    return (found[0], found[2] - 1) if found else None


def differing_rows(first, second):
    """The rows in which two pictures of one size differ."""
    stride = 3 * first.width
    a, b = first.tobytes(), second.tobytes()
    rows = [slice(y * stride, (y + 1) * stride) for y in range(first.height)]
    return [y for y, row in enumerate(rows) if a[row] != b[row]]


class RunningProgram:
    """The program as started on a desktop, its output going to a log only it writes."""

    def __init__(self, command, environment, log_path):
        self.log_path = Path(log_path)
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                command,
                env=environment,
                stdin=subprocess.DEVNULL,
                stdout=log,
                stderr=subprocess.STDOUT,
            )
        self.pid = self.process.pid

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.end()

    def end(self):
        end(self.process)

    def running(self):
        return self.process.poll() is None

    def exit_code(self, within):
        """How the program ended, once it has; fails if it still runs after `within` seconds."""
        try:
            return self.process.wait(timeout=within)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program still runs {within:g} s after it should have ended")

    def log(self):
        return self.log_path.read_text(errors="replace") if self.log_path.exists() else ""


class VirtualDesktop:
    """Xvfb, a D-Bus session bus and, if window_manager names one of WINDOW_MANAGERS, that
    window manager; or, if compositor names one of COMPOSITORS, that Wayland compositor. Each is
    kept as its row, with its name beside it."""

    def __init__(self, window_manager=None, scale=1, folder=None, compositor=None):
        self.window_manager = WINDOW_MANAGERS[window_manager] if window_manager else None
        self.window_manager_name = window_manager
        self.compositor = COMPOSITORS[compositor] if compositor else None
        self.compositor_name = compositor
        # At twice the pixel density the screen has twice the pixels each way and the program
        # draws at twice its size, as on a high-density monitor; the window manager does not. A
        # compositor's screen keeps its size, and the compositor scales what it shows.
        self.scale = scale
        self.screen = (
            COMPOSITOR_SCREEN if compositor else (SCREEN[0] * scale, SCREEN[1] * scale)
        )
        self._stack = ExitStack()
        try:
            self._open(folder, scale)
        except BaseException:
            self._stack.close()
            raise

    def _open(self, folder, scale):
        if folder is None:
            folder = self._stack.enter_context(tempfile.TemporaryDirectory(prefix="project1-"))
        self.folder = Path(folder)
        # The session's sockets live in the runtime folder, and a socket's path must fit in 108
        # bytes however deep the test's own folder lies: a short one of its own, made 0700.
        self.runtime = Path(
            self._stack.enter_context(tempfile.TemporaryDirectory(prefix="project1-run-"))
        )
        self.home = self.folder / "home"
        self.home.mkdir()
        self.environment = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": str(self.home),
            "XDG_RUNTIME_DIR": str(self.runtime),
            "LANG": LOCALE,
            "QT_QPA_PLATFORM": "xcb",
        }
        self.environment.update({k: os.environ[k] for k in PASSED_THROUGH if k in os.environ})
        if not (self.compositor and self.compositor.xwayland):
            self.display_name = self._start_xvfb()
            self.environment["DISPLAY"] = self.display_name
        self.environment["DBUS_SESSION_BUS_ADDRESS"] = self._start_bus()
        if self.compositor:
            self._start_compositor(self.compositor, scale)
        self.x = self._connect_x11()
        self._stack.callback(self.x.close)
        # A window that vanishes between two requests is normal here, not a reason to stop.
        self.x.set_error_handler(lambda *_: None)
        self.root = self.x.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.mapped = []
        # Where each top-level window stood when last mapped, and every place it took since.
        self._places = {}
        self.shown_at = {}
        self.atom = self.x.intern_atom
        if self.window_manager:
            self._start_window_manager(self.window_manager, self.window_manager_name)
        if scale != 1 and not self.compositor:
            self.environment["QT_SCALE_FACTOR"] = str(scale)
        self.x.sync()

    def _spawn(self, command, group=False, stdin=subprocess.DEVNULL, stdout=None, pass_fds=(),
               environment=None):
        """Starts a helper whose complaints go to <folder>/<name>.log, kept for a failed test."""
        with open(self.folder / f"{Path(command[0]).name}.log", "ab") as log:
            process = subprocess.Popen(
                command,
                env=environment or self.environment,
                stdin=stdin,
                stdout=stdout or log,
                stderr=log,
                start_new_session=group,
                pass_fds=pass_fds,
            )
        self._stack.callback(end, process, group)
        return process

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        width, height = self.screen
        self._spawn(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,),
        )
        os.close(write_end)
        with os.fdopen(read_end, "rb") as announced:
            number = announced.readline().strip()
        if not number:
            raise RuntimeError(f"Xvfb did not start; see {self.folder / 'Xvfb.log'}")
        return ":" + number.decode()

    def _start_bus(self):
        # Its own process group, so that the services it starts on demand end with it.
        bus = self._spawn(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             f"--address=unix:path={self.runtime}/bus"],
            stdout=subprocess.PIPE,
            group=True,
        )
        address = bus.stdout.readline().decode().strip()
        bus.stdout.close()
        if not address:
            raise RuntimeError(f"dbus-daemon did not start: {self.folder / 'dbus-daemon.log'}")
        return address

    def _start_window_manager(self, manager, name):
        command = list(manager.command)
        if shutil.which(command[0]) is None:
            raise RuntimeError(f"{command[0]} is missing; scripts/install-deps.sh installs it")
        self.environment.update(manager.environment)
        self._spawn(command, group=True)
        supporting = self.atom("_NET_SUPPORTING_WM_CHECK")
        wait_until(
            lambda: self.root.get_full_property(supporting, Xatom.WINDOW),
            f"{name} to manage the screen",
            timeout=30,
        )
        # A manager names itself before it has read its settings and frames windows only after:
        # a probe window is shown again until it comes framed.
        probe = self.root.create_window(0, 0, 10, 10, 0, X.CopyFromParent)

        def framed():
            if self.frame_of(probe) != probe:
                return True
            probe.unmap()
            probe.map()
            self.x.sync()
            return False

        wait_until(framed, f"{name} to frame a window", timeout=30, interval=0.1)
        probe.destroy()
        self.x.sync()

    def _start_compositor(self, compositor, scale):
        name = compositor.command[0]
        if shutil.which(name) is None:
            raise RuntimeError(f"{name} is missing; scripts/install-deps.sh installs it")
        command = [part.format(width=COMPOSITOR_SCREEN[0], height=COMPOSITOR_SCREEN[1],
                               scale=scale, socket=WAYLAND_SOCKET) for part in compositor.command]
        if compositor.copied:
            # a copy made by us carries no file capability
            command[0] = shutil.copy(shutil.which(name), self.folder / name)
        if compositor.xwayland:
            self._open_x11_sockets()
        # the compositor is no Qt program of ours: it picks its own platform
        environment = {k: v for k, v in self.environment.items() if k != "QT_QPA_PLATFORM"}
        self._spawn(command, group=True, environment=dict(environment, **compositor.environment))
        socket = self.runtime / WAYLAND_SOCKET
        wait_until(socket.exists, f"{name} to open its socket", timeout=30)
        self.environment.pop("QT_QPA_PLATFORM")
        self.environment.update(compositor.session, WAYLAND_DISPLAY=WAYLAND_SOCKET)
        if compositor.xwayland:
            told = self.runtime / "x11-display"
            lines = wait_until(
                lambda: told.exists() and told.read_text().split(), f"{name}'s XWayland", 30
            )
            self.display_name, self.environment["XAUTHORITY"] = lines
            self.environment["DISPLAY"] = self.display_name

    def _connect_x11(self):
        """python-xlib reads the display's cookie from this process's environment alone."""
        if "XAUTHORITY" not in self.environment:
            return Display(self.display_name)
        saved = os.environ.get("XAUTHORITY")
        os.environ["XAUTHORITY"] = self.environment["XAUTHORITY"]
        try:
            return Display(self.display_name)
        finally:
            if saved is None:
                del os.environ["XAUTHORITY"]
            else:
                os.environ["XAUTHORITY"] = saved

    @staticmethod
    def _open_x11_sockets():
        X11_SOCKETS.mkdir(mode=0o1777, exist_ok=True)
        if X11_SOCKETS.stat().st_mode & 0o1777 != 0o1777:
            try:
                X11_SOCKETS.chmod(0o1777)
            except PermissionError:
                raise RuntimeError(f"{X11_SOCKETS} must be open to all (chmod 1777)") from None

    def photograph_output(self):
        """What the compositor shows, whole, as an RGB picture; None where it offers no way."""
        return getattr(self, self.compositor.photographer)()

    def _photograph_by_screenshooter(self):
        folder = Path(tempfile.mkdtemp(dir=self.folder))
        subprocess.run(
            ["weston-screenshooter"], cwd=folder, env=self.environment, check=True,
            capture_output=True, timeout=60,
        )
        (taken,) = folder.glob("*.png")
        with Image.open(taken) as image:
            return image.convert("RGB")

    def _photograph_by_kwin(self):
        """KWin writes the screen's raw pixels into a pipe and tells their layout."""
        from gi.repository import Gio, GLib

        read_end, write_end = os.pipe()
        fds = Gio.UnixFDList.new_from_array([write_end])
        try:
            reply, _ = self._session_call(
                "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                "CaptureActiveScreen",
                # the screen's own pixels, not scaled down to its size in logical pixels
                GLib.Variant("(a{sv}h)", ({"native-resolution": GLib.Variant("b", True)}, 0)),
                fds,
            )
        except GLib.Error as failure:
            os.close(read_end)
            # KWin 6 here (Debian 13, no GPU) loads no screenshot service
            if "org.freedesktop.DBus.Error.UnknownObject" in failure.message:
                return None
            raise
        finally:
            # the pipe ends only once no writing end is left here
            for fd in fds.steal_fds():
                os.close(fd)
        with os.fdopen(read_end, "rb") as pipe:
            pixels = pipe.read()
        layout = reply.unpack()[0]
        width, height, stride = layout["width"], layout["height"], layout["stride"]
        # QImage's 32-bit formats, blue first in memory on a little-endian machine
        return Image.frombytes("RGB", (width, height), pixels, "raw", "BGRX", stride)

    def placed_frames(self):
        """caption -> (left, top, width, height) of each window's frame, as the compositor placed
        it, told by a script it runs and prints to its log."""
        from gi.repository import GLib

        script = Path(tempfile.mkdtemp(dir=self.folder)) / "placed.js"
        script.write_text(
            # KWin 6 lists windows as windowList, KWin 5 as clientList
            "const windows = workspace.windowList ? workspace.windowList()"
            " : workspace.clientList();"
            "for (const w of windows) {"
            " const f = w.frameGeometry;"
            ' print("placed " + JSON.stringify([w.caption, f.x, f.y, f.width, f.height])); }'
        )
        log = self.folder / f"{Path(self.compositor.command[0]).name}.log"
        before = log.read_bytes().count(b"\n")
        self._session_call(
            "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
            GLib.Variant("(ss)", (str(script), script.parent.name)),
        )
        self._session_call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "start", None)

        def printed():
            lines = log.read_text(errors="replace").splitlines()[before:]
            found = [json.loads(line.split("placed ", 1)[1])
                     for line in lines if "placed [" in line]
            return {caption: tuple(place) for caption, *place in found} or None

        return wait_until(printed, "the compositor's script to tell the windows' places", 30)

    def _session_call(self, name, path, interface, method, parameters, fds=None):
        """Calls a method on the desktop's session bus, over a connection of our own."""
        from gi.repository import Gio

        flags = Gio.DBusConnectionFlags
        bus = Gio.DBusConnection.new_for_address_sync(
            self.environment["DBUS_SESSION_BUS_ADDRESS"],
            flags.AUTHENTICATION_CLIENT | flags.MESSAGE_BUS_CONNECTION, None, None,
        )
        try:
            return bus.call_with_unix_fd_list_sync(
                name, path, interface, method, parameters, None, Gio.DBusCallFlags.NONE,
                30000, fds, None,
            )
        finally:
            bus.close_sync(None)

    def close(self):
        self._stack.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def start(self, command, log_path, environment=None):
        """Starts a program on this desktop; ending it is the caller's or the desktop's."""
        running = RunningProgram(command, dict(self.environment, **(environment or {})), log_path)
        self._stack.callback(running.end)
        return running

    def xdotool(self, *arguments):
        command = ["xdotool", *arguments]
        subprocess.run(command, env=self.environment, check=True, capture_output=True, timeout=60)

    def click(self, *position):
        """Clicks at a screen position, or ('--window', id, x, y) in a window, and waits until
        the click has reached the window under the pointer.

        A window manager holds a click it grabbed until it has acted on it and only then lets
        it through, while keys typed meanwhile go straight to the focused window.
        """
        self.xdotool("mousemove", *map(str, position), "click", "1")

        def pointer_free():
            grabbed = self.root.grab_pointer(
                False, 0, X.GrabModeAsync, X.GrabModeAsync, X.NONE, X.NONE, X.CurrentTime
            )
            if grabbed == X.GrabSuccess:
                self.x.ungrab_pointer(X.CurrentTime)
                self.x.sync()
            return grabbed == X.GrabSuccess

        wait_until(pointer_free, "the click to reach its window", timeout=10, interval=0.005)

    def type_text(self, text):
        """Types text key by key, each character by its keysym, none by a key bound on the fly."""
        keysyms = [keysym_for(character) for character in text]
        self.bind_keysyms(keysyms)
        self.xdotool("key", "--delay", "8", *(f"0x{keysym:x}" for keysym in keysyms))

    def bind_keysyms(self, keysyms):
        """Gives each keysym the keyboard lacks a spare key of its own, on both shift levels.

        xdotool would otherwise bind such a keysym to a scratch key for one stroke and unbind it
        at once, and the program may read the keymap only after the unbinding.
        """
        low, high = self.x.display.info.min_keycode, self.x.display.info.max_keycode
        rows = self.x.get_keyboard_mapping(low, high - low + 1)
        present = {keysym for row in rows for keysym in row}
        spare = [low + k for k, row in enumerate(rows) if not any(row)]
        for keysym in sorted(set(keysyms) - present):
            if not spare:
                raise RuntimeError("no spare key left to bind a keysym to")
            self.x.change_keyboard_mapping(spare.pop(0), [(keysym, keysym)])
        self.x.sync()

    def own_clipboard(self, text):
        """Puts text on the clipboard, owned by xclip until someone else takes it: the xclip
        returned ends then."""
        owner = self._spawn(
            ["xclip", "-quiet", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE
        )
        owner.stdin.write(text.encode())
        owner.stdin.close()
        wait_until(lambda: self.clipboard() == text, "xclip to own the clipboard", timeout=10)
        return owner

    def clipboard(self):
        result = subprocess.run(
            ["xclip", "-o", "-selection", "clipboard"],
            env=self.environment,
            capture_output=True,
            timeout=10,
        )
        return result.stdout.decode("utf-8", errors="replace") if result.returncode == 0 else None

    @property
    def x11_managed(self):
        """Whether a window manager frames the X display's windows: one started here, or the
        compositor whose XWayland the display is."""
        return bool(self.window_manager or (self.compositor and self.compositor.xwayland))

    def allowed_actions(self, window):
        """What the window manager offers for the window, by EWMH's action names."""
        actions = window.get_full_property(self.atom("_NET_WM_ALLOWED_ACTIONS"), Xatom.ATOM)
        names = {self.x.get_atom_name(atom) for atom in (actions.value if actions else [])}
        return {name.removeprefix("_NET_WM_ACTION_") for name in names}

    def _attributes(self, window):
        try:
            return window.get_attributes()
        except error.XError:
            return None

    def is_viewable(self, window):
        attributes = self._attributes(window)
        return attributes is not None and attributes.map_state == X.IsViewable

    def _children(self, window):
        try:
            return window.query_tree().children
        except error.XError:
            return []

    def client_windows(self, window_class=None):
        """Viewable windows of applications: under a window manager those it manages, which it
        marks with WM_STATE (ICCCM), beneath its frames; without one, those with a class."""
        wm_state = self.atom("WM_STATE")
        found, seen = [], set()
        pending = list(self._children(self.root))
        while pending:
            window = pending.pop(0)
            # a window the manager takes into its frame meanwhile is met twice
            if window.id in seen or not self.is_viewable(window):
                continue
            seen.add(window.id)
            try:
                hint = window.get_wm_class()
                managed = window.get_full_property(wm_state, wm_state) is not None
            except error.XError:
                continue
            # mutter's frames are windows of its helper program, with a class and the title of
            # the window they hold
            application = managed if self.x11_managed else hint is not None
            if application:
                if window_class is None or (hint is not None and hint[1] == window_class):
                    found.append(window)
            else:
                pending.extend(self._children(window))
        return found

    def title(self, window):
        try:
            name = window.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
            return name.value.decode() if name else window.get_wm_name()
        except error.XError:
            return None

    def find(self, title):
        return [w for w in self.client_windows() if self.title(w) == title]

    def window_titled(self, title, timeout):
        """The one visible window of that title, once there is one."""
        found = wait_until(lambda: self.find(title), f"a visible window titled {title!r}", timeout)
        assert len(found) == 1, f"{len(found)} visible windows titled {title!r}"
        return found[0]

    def geometry(self, window):
        """(left, top, width, height) of the window's inside, in screen coordinates."""
        try:
            size = window.get_geometry()
            origin = self.root.translate_coords(window, 0, 0)
        except error.XError:
            return None
        return (origin.x, origin.y, size.width, size.height)

    def frame_extents(self, window):
        """(left, right, top, bottom) the window manager's frame adds around the window."""
        try:
            extents = window.get_full_property(self.atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL)
        except error.XError:
            extents = None
        return tuple(extents.value) if extents else (0, 0, 0, 0)

    def centred_at(self, window, size):
        """Where the window's inside lies when it is centred on the screen with its frame."""
        left, right, top, bottom = self.frame_extents(window)
        outer = (size[0] + left + right, size[1] + top + bottom)
        return ((self.screen[0] - outer[0]) / 2 + left, (self.screen[1] - outer[1]) / 2 + top)

    def frame_of(self, window):
        """The top-level window that holds window: its frame, or itself without a manager."""
        while True:
            tree = window.query_tree()
            if tree.parent == self.root:
                return window
            window = tree.parent

    def close_box(self, window):
        """Screen point of the close box on the window's frame: the right-most square button of
        the title bar, where the managers' default title layouts put it. xfwm4, mutter and KWin
        draw their buttons without windows of their own: there it is the title bar's right-most
        square, as tall as the title bar."""
        left, top, width, _ = self.geometry(window)
        if self.window_manager.draws_its_buttons:
            # their frame windows have invisible edges; the extents tell the visible frame
            _, right, title, _ = self.frame_extents(window)
            return left + width + right - title // 2, top - title // 2
        pending, buttons = list(self._children(self.frame_of(window))), []
        while pending:
            child = pending.pop()
            pending.extend(self._children(child))
            place = self.geometry(child) if self.is_viewable(child) else None
            if place and place[2] == place[3] > 4 and place[1] + place[3] <= top:
                buttons.append(place)
        assert buttons, "the window's frame has no title bar with buttons"
        x, y, size, _ = max(buttons)
        return x + size // 2, y + size // 2

    def capture(self, window, rectangle=None):
        """The window's pixels as the screen shows them now, or those of a (left, top, width,
        height) rectangle of it; None if they cannot be read."""
        attributes = self._attributes(window)
        size = self.geometry(window)
        if attributes is None or attributes.map_state != X.IsViewable or size is None:
            return None
        image = self._pixels(window, (0, 0, *size[2:]))
        return crop(image, rectangle) if rectangle and image else image

    @staticmethod
    def _pixels(drawable, rectangle):
        """A (left, top, width, height) rectangle of a window's or the screen's pixels, or None
        if they cannot be read."""
        left, top, width, height = rectangle
        try:
            pixels = drawable.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF)
        except error.XError:
            return None
        return Image.frombytes("RGB", (width, height), pixels.data, "raw", "BGRX")

    def shows(self, window, image):
        """Whether the screen shows the window's inside as the picture of it: a compositing
        manager (mutter) shows a window some time after the window has drawn itself."""
        place = self.geometry(window)
        if place is None:
            return False
        left, top, width, height = place
        # only the part of the window that lies on the screen
        right, bottom = min(left + width, self.screen[0]), min(top + height, self.screen[1])
        shown_left, shown_top = max(left, 0), max(top, 0)
        if right <= shown_left or bottom <= shown_top:
            return False
        screen = self._pixels(
            self.root, (shown_left, shown_top, right - shown_left, bottom - shown_top)
        )
        if screen is None:
            return False
        return same_pixels(crop(image, (shown_left - left, shown_top - top, *screen.size)), screen)

    def painted(self, window, timeout, rectangle=None, agreeing=1):
        """The window's pixels, or a rectangle of them, once it has drawn itself and holds still:
        agreeing pictures in a row have each matched the one before."""

        def drawn():
            image = self.capture(window)
            if image is None or is_uniform(image):
                return None
            return crop(image, rectangle) if rectangle else image

        return held_still(drawn, "the window to draw itself and hold still", timeout, agreeing)

    def differs(self, window, rectangle, before):
        """The rectangle of the window if it now looks other than the picture before, else None."""
        image = self.capture(window, rectangle)
        return image if image is not None and not same_pixels(image, before) else None

    def changed(self, window, rectangle, before, timeout, what=None):
        """The rectangle of the window once it looks other than the picture before."""
        return wait_until(lambda: self.differs(window, rectangle, before),
                          what or f"a change in {rectangle}", timeout)

    def request_close(self, window):
        """Asks the window to close, as a window manager does when its close box is clicked."""
        protocols = self.atom("WM_PROTOCOLS")
        message = protocol.event.ClientMessage(
            window=window,
            client_type=protocols,
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
        )
        window.send_event(message, event_mask=0)
        self.x.sync()

    def windows_mapped(self):
        """Every application's window shown since the desktop started or the list was cleared."""
        while self.x.pending_events():
            event = self.x.next_event()
            holder = getattr(event, "parent" if event.type == X.CreateNotify else "event", None)
            if event.type in (X.CreateNotify, X.ConfigureNotify) and holder == self.root:
                self._places[event.window.id] = (event.x, event.y)
                if event.window.id in self.shown_at:
                    self.shown_at[event.window.id].append((event.x, event.y))
            elif event.type == X.MapNotify and event.event == self.root:
                self.shown_at[event.window.id] = [self._places.get(event.window.id)]
                # a manager's own windows, its frames and tooltips, are not an application's
                if not self.x11_managed and not event.override:
                    self.mapped.append(event.window)
            elif event.type == X.ReparentNotify and event.event == self.root:
                # a window manager takes each window it is asked to show into a frame
                if event.parent != self.root:
                    self.mapped.append(event.window)
        return set(self.mapped)

    def places_since_shown(self, window):
        """Each place the top-level window took from its last mapping on, first the one it was
        mapped at; more than one means it appeared elsewhere first."""
        self.windows_mapped()
        return list(dict.fromkeys(self.shown_at.get(window.id, [])))
