"""The keyboard and the pointer, through xdotool (XTEST, as from real devices)."""

import subprocess

from Xlib import X

from .timeouts import COMMAND, REACH, wait_until

# The characters typed by a key of their own rather than by their code point: XK_Tab, XK_Return.
KEYSYMS = {"\t": 0xFF09, "\n": 0xFF0D}


def keysym_for(character):
    """The X keysym that types one character: Latin-1 as itself, the rest by Unicode."""
    code = ord(character)
    if character in KEYSYMS:
        return KEYSYMS[character]
    if 0x20 <= code <= 0x7E or 0xA0 <= code <= 0xFF:
        return code
    return 0x01000000 + code


class Input:
    """Keys and clicks on the desktop."""

    def xdotool(self, *arguments):
        command = ["xdotool", *arguments]
        subprocess.run(
            command, env=self.environment, check=True, capture_output=True, timeout=COMMAND
        )

    def key(self, *strokes):
        """Presses keys by xdotool's names, each with its modifiers: "Tab", "ctrl+a"."""
        self.xdotool("key", *strokes)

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

        wait_until(pointer_free, "the click to reach its window", timeout=REACH, interval=0.005)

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
