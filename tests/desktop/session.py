"""A desktop of one's own for the real program: an Xvfb display, a D-Bus session bus, a runtime
folder, a home and a fixed locale, a window manager where asked, and the program started on it.

Nothing is taken from the caller's environment but PATH and the sanitizers' options, so a run
from a bare shell, a desktop terminal or CI sees the same. Whatever is started here is ended by
its process id when the desktop closes, however the test went.
"""

import os
import shutil
import subprocess
import tempfile
from contextlib import ExitStack
from pathlib import Path

from Xlib import X, Xatom
from Xlib.display import Display

from .clipboard import Clipboard
from .compositors import COMPOSITOR_SCREEN, COMPOSITORS, WAYLAND_SOCKET, CompositorTools
from .frames import Frames
from .input import Input
from .map_events import MapEvents
from .pixels import Pixels
from .processes import RunningProgram, end
from .timeouts import SHOW, wait_until
from .window_managers import WINDOW_MANAGERS
from .window_tree import WindowTree

SCREEN = (1280, 1024)
LOCALE = "C.UTF-8"
# The sanitizers' settings are the one thing of the caller's that reaches the program.
PASSED_THROUGH = ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")
# Where X servers put their sockets; mutter starts XWayland only if all may write there, as
# systemd-tmpfiles leaves it on a booted system.
X11_SOCKETS = Path("/tmp/.X11-unix")


class VirtualDesktop(Input, Clipboard, WindowTree, Frames, MapEvents, Pixels, CompositorTools):
    """Xvfb, a D-Bus session bus and, if window_manager names one of WINDOW_MANAGERS, that
    window manager; or, if compositor names one of COMPOSITORS, that Wayland compositor. Each is
    kept as its row, with its name beside it; window_manager_options are added to the manager's
    command."""

    def __init__(self, window_manager=None, scale=1, folder=None, compositor=None,
                 window_manager_options=()):
        self.window_manager = WINDOW_MANAGERS[window_manager] if window_manager else None
        self.window_manager_name = window_manager
        self.window_manager_options = tuple(window_manager_options)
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
        self.x = self.connect_x11()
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
        command = [*manager.command, *self.window_manager_options]
        if shutil.which(command[0]) is None:
            raise RuntimeError(f"{command[0]} is missing; scripts/install-deps.sh installs it")
        self.environment.update(manager.environment)
        self._spawn(command, group=True)
        supporting = self.atom("_NET_SUPPORTING_WM_CHECK")
        wait_until(
            lambda: self.root.get_full_property(supporting, Xatom.WINDOW),
            f"{name} to manage the screen",
            timeout=SHOW,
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

        wait_until(framed, f"{name} to frame a window", timeout=SHOW, interval=0.1)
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
        wait_until(socket.exists, f"{name} to open its socket", timeout=SHOW)
        self.environment.pop("QT_QPA_PLATFORM")
        self.environment.update(compositor.session, WAYLAND_DISPLAY=WAYLAND_SOCKET)
        if compositor.xwayland:
            told = self.runtime / "x11-display"
            lines = wait_until(
                lambda: told.exists() and told.read_text().split(), f"{name}'s XWayland", SHOW
            )
            # KWin's XWayland takes no cookie
            self.display_name, *cookie = lines
            if cookie:
                self.environment["XAUTHORITY"] = cookie[0]
            self.environment["DISPLAY"] = self.display_name

    def connect_x11(self):
        """A new connection to the desktop's X display; python-xlib reads the display's cookie
        from this process's environment alone."""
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
