"""A private X display and a small Xlib client to watch, close and photograph windows on it.

Standard library only: Xvfb is started as a child process and libX11 is reached through ctypes.
"""

import ctypes
import ctypes.util
import os
import select
import struct
import subprocess
import time
import zlib

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024

# Protocol constants from X.h.
_CLIENT_MESSAGE = 33
_MAP_NOTIFY = 19
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_IS_VIEWABLE = 2
_Z_PIXMAP = 2
_ALL_PLANES = 0xFFFFFFFFFFFFFFFF
_CURRENT_TIME = 0


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _XMapEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", ctypes.c_ulong),
        ("window", ctypes.c_ulong),
        ("override_redirect", ctypes.c_int),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [
        ("type", ctypes.c_int),
        ("xclient", _XClientMessageEvent),
        ("xmap", _XMapEvent),
        ("pad", ctypes.c_long * 24),
    ]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("border_width", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong),
        ("class_", ctypes.c_int),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


class _XClassHint(ctypes.Structure):
    _fields_ = [("res_name", ctypes.c_void_p), ("res_class", ctypes.c_void_p)]


class _XImage(ctypes.Structure):
    # Only the leading fields are read; the image is freed by XDestroyImage.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


def _load_xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    vp, ul, i = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
    signatures = {
        "XOpenDisplay": (vp, [ctypes.c_char_p]),
        "XCloseDisplay": (i, [vp]),
        "XDefaultRootWindow": (ul, [vp]),
        "XConnectionNumber": (i, [vp]),
        "XInternAtom": (ul, [vp, ctypes.c_char_p, i]),
        "XSendEvent": (i, [vp, ul, i, ctypes.c_long, ctypes.POINTER(_XEvent)]),
        "XSync": (i, [vp, i]),
        "XFlush": (i, [vp]),
        "XSelectInput": (i, [vp, ul, ctypes.c_long]),
        "XPending": (i, [vp]),
        "XNextEvent": (i, [vp, ctypes.POINTER(_XEvent)]),
        "XFetchName": (i, [vp, ul, ctypes.POINTER(ctypes.c_char_p)]),
        "XFree": (i, [vp]),
        "XGetWindowAttributes": (i, [vp, ul, ctypes.POINTER(_XWindowAttributes)]),
        "XTranslateCoordinates": (
            i,
            [vp, ul, ul, i, i, ctypes.POINTER(i), ctypes.POINTER(i), ctypes.POINTER(ul)],
        ),
        "XQueryTree": (
            i,
            [
                vp,
                ul,
                ctypes.POINTER(ul),
                ctypes.POINTER(ul),
                ctypes.POINTER(ctypes.POINTER(ul)),
                ctypes.POINTER(ctypes.c_uint),
            ],
        ),
        "XGetClassHint": (i, [vp, ul, ctypes.POINTER(_XClassHint)]),
        "XGetImage": (
            ctypes.POINTER(_XImage),
            [vp, ul, i, i, ctypes.c_uint, ctypes.c_uint, ul, i],
        ),
        "XDestroyImage": (i, [ctypes.POINTER(_XImage)]),
        "XSetErrorHandler": (vp, [_ERROR_HANDLER]),
        "XDisplayKeycodes": (i, [vp, ctypes.POINTER(i), ctypes.POINTER(i)]),
        "XGetKeyboardMapping": (ctypes.POINTER(ul), [vp, ctypes.c_ubyte, i, ctypes.POINTER(i)]),
        "XChangeKeyboardMapping": (i, [vp, i, i, ctypes.POINTER(ul), i]),
    }
    for name, (restype, argtypes) in signatures.items():
        function = getattr(xlib, name)
        function.restype = restype
        function.argtypes = argtypes
    return xlib


_xlib = _load_xlib()
_x_errors = []


@_ERROR_HANDLER
def _remember_x_error(_display, _event):
    # A window that vanished between two requests is normal here; Xlib's default would exit.
    _x_errors.append(1)
    return 0


_xlib.XSetErrorHandler(_remember_x_error)


class VirtualDisplay:
    """An Xvfb server of our own, on the first free display number, with no window manager."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            [
                "Xvfb",
                "-displayfd",
                str(write_end),
                "-screen",
                "0",
                f"{width}x{height}x24",
                "-nolisten",
                "tcp",
                "-noreset",
            ],
            pass_fds=(write_end,),
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE,
        )
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(remaining, 0))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                os.close(read_end)
                self.server.kill()
                _, err = self.server.communicate()
                raise RuntimeError(f"Xvfb did not start: {err.decode(errors='replace')}")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()

    def environment(self, base=None):
        env = dict(os.environ if base is None else base)
        env["DISPLAY"] = self.name
        env["QT_QPA_PLATFORM"] = "xcb"
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("XAUTHORITY", None)
        return env

    def close(self):
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Image:
    """Pixels of a window as rows of RGB bytes."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows

    def pixel(self, x, y):
        row = self.rows[y]
        return tuple(row[3 * x : 3 * x + 3])

    def crop(self, left, top, width, height):
        rows = [bytes(r[3 * left : 3 * (left + width)]) for r in self.rows[top : top + height]]
        return Image(width, height, rows)

    def is_uniform(self):
        first = self.rows[0][:3]
        return all(row == first * self.width for row in self.rows)

    def __eq__(self, other):
        if not isinstance(other, Image):
            return NotImplemented
        return (self.width, self.height, self.rows) == (other.width, other.height, other.rows)

    def differing_rows(self, other):
        return [y for y, (a, b) in enumerate(zip(self.rows, other.rows)) if a != b]

    def ink_columns(self, top, bottom, background):
        """First and last column in rows top..bottom-1 whose colour is not the background."""
        columns = [
            x
            for x in range(self.width)
            if any(self.pixel(x, y) != background for y in range(top, bottom))
        ]
        return (columns[0], columns[-1]) if columns else None

    def save_png(self, path):
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        raw = b"".join(b"\x00" + row for row in self.rows)
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", header))
            out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            out.write(chunk(b"IEND", b""))


class XClient:
    """One connection to the display, used to observe windows the way a window manager would."""

    def __init__(self, display_name):
        self.display = _xlib.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display_name}")
        self.root = _xlib.XDefaultRootWindow(self.display)
        self.wm_protocols = _xlib.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        self.wm_delete_window = _xlib.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        self.mapped = []
        _xlib.XSelectInput(self.display, self.root, _SUBSTRUCTURE_NOTIFY_MASK)
        _xlib.XSync(self.display, 0)

    def close(self):
        if self.display:
            _xlib.XCloseDisplay(self.display)
            self.display = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def collect_maps(self, timeout=0.0):
        """Records (time, window) for every top-level window mapped since the last call."""
        event = _XEvent()
        fd = _xlib.XConnectionNumber(self.display)
        while True:
            _xlib.XFlush(self.display)
            if not _xlib.XPending(self.display):
                if timeout <= 0:
                    return
                ready, _, _ = select.select([fd], [], [], timeout)
                if not ready:
                    return
                timeout = 0
                if not _xlib.XPending(self.display):
                    continue
            _xlib.XNextEvent(self.display, ctypes.byref(event))
            if event.type == _MAP_NOTIFY and event.xmap.event == self.root:
                self.mapped.append((time.perf_counter(), event.xmap.window))

    def top_level_windows(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not _xlib.XQueryTree(
            self.display,
            self.root,
            ctypes.byref(root),
            ctypes.byref(parent),
            ctypes.byref(children),
            ctypes.byref(count),
        ):
            return []
        windows = [children[k] for k in range(count.value)]
        if children:
            _xlib.XFree(children)
        return windows

    def name(self, window):
        text = ctypes.c_char_p()
        if not _xlib.XFetchName(self.display, window, ctypes.byref(text)) or not text.value:
            return None
        value = text.value.decode("utf-8", errors="replace")
        _xlib.XFree(text)
        return value

    def window_class(self, window):
        hint = _XClassHint()
        if not _xlib.XGetClassHint(self.display, window, ctypes.byref(hint)):
            return None
        result = []
        for text in (hint.res_name, hint.res_class):
            result.append(ctypes.string_at(text).decode(errors="replace") if text else "")
            if text:
                _xlib.XFree(text)
        return tuple(result)

    def _attributes(self, window):
        attributes = _XWindowAttributes()
        if not _xlib.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        return attributes

    def is_viewable(self, window):
        attributes = self._attributes(window)
        return attributes is not None and attributes.map_state == _IS_VIEWABLE

    def geometry(self, window):
        """(left, top, width, height) of the window's inside, in screen coordinates."""
        attributes = self._attributes(window)
        if attributes is None:
            return None
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        _xlib.XTranslateCoordinates(
            self.display,
            window,
            self.root,
            0,
            0,
            ctypes.byref(x),
            ctypes.byref(y),
            ctypes.byref(child),
        )
        return (x.value, y.value, attributes.width, attributes.height)

    def visible_windows(self, window_class=None):
        """Viewable top-level windows, optionally only those of one WM_CLASS class."""
        found = []
        for window in self.top_level_windows():
            if not self.is_viewable(window):
                continue
            if window_class is not None:
                hint = self.window_class(window)
                if hint is None or hint[1] != window_class:
                    continue
            found.append(window)
        return found

    def find_visible(self, title):
        return [w for w in self.visible_windows() if self.name(w) == title]

    def bind_keysyms(self, keysyms):
        """Gives each keysym the keyboard lacks a spare key of its own, on both shift levels.

        xdotool would otherwise bind such a keysym to a scratch key for one stroke and unbind it
        at once, and the program may read the keymap only after the unbinding.
        """
        low, high = ctypes.c_int(), ctypes.c_int()
        _xlib.XDisplayKeycodes(self.display, ctypes.byref(low), ctypes.byref(high))
        per_key = ctypes.c_int()
        count = high.value - low.value + 1
        table = _xlib.XGetKeyboardMapping(self.display, low.value, count, ctypes.byref(per_key))
        mapping = [table[k] for k in range(count * per_key.value)]
        _xlib.XFree(table)
        rows = [mapping[k * per_key.value : (k + 1) * per_key.value] for k in range(count)]
        present = set(mapping)
        spare = [low.value + k for k, row in enumerate(rows) if not any(row)]
        for keysym in sorted(set(keysyms) - present):
            if not spare:
                raise RuntimeError("no spare key left to bind a keysym to")
            both_levels = (ctypes.c_ulong * 2)(keysym, keysym)
            _xlib.XChangeKeyboardMapping(self.display, spare.pop(0), 2, both_levels, 1)
        _xlib.XSync(self.display, 0)

    def request_close(self, window):
        """Asks the window to close, as a window manager does when its close box is clicked."""
        event = _XEvent()
        event.xclient.type = _CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.wm_protocols
        event.xclient.format = 32
        event.xclient.data[0] = self.wm_delete_window
        event.xclient.data[1] = _CURRENT_TIME
        _xlib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        _xlib.XSync(self.display, 0)

    def capture(self, window):
        """The window's pixels as the screen shows them now, or None if it cannot be read."""
        attributes = self._attributes(window)
        if attributes is None or attributes.map_state != _IS_VIEWABLE:
            return None
        width, height = attributes.width, attributes.height
        image = _xlib.XGetImage(self.display, window, 0, 0, width, height, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            return None
        try:
            contents = image.contents
            if contents.bits_per_pixel != 32 or contents.byte_order != 0:
                raise RuntimeError("expected a 32-bit little-endian TrueColor screen")
            stride = contents.bytes_per_line
            data = ctypes.string_at(contents.data, stride * height)
        finally:
            _xlib.XDestroyImage(image)
        rows = []
        for y in range(height):
            bgrx = data[y * stride : y * stride + 4 * width]
            row = bytearray(3 * width)
            row[0::3] = bgrx[2::4]
            row[1::3] = bgrx[1::4]
            row[2::3] = bgrx[0::4]
            rows.append(bytes(row))
        return Image(width, height, rows)


def keysym_for(character):
    """The X keysym that types one character."""
    code = ord(character)
    if character in "\t\n":
        return {"\t": 0xFF09, "\n": 0xFF0D}[character]
    if 0x20 <= code <= 0x7E or 0xA0 <= code <= 0xFF:
        return code
    return 0x01000000 + code
