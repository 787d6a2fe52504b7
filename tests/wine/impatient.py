"""An impatient user at the Windows program under Wine: random clicks on and beside the controls,
keys, typing, pastes of odd texts, the title bar double-clicked and dragged, the program started
again each time it ends; from a fixed seed, so that a run repeats. All along the program must
answer the window manager's ping (EWMH's _NET_WM_PING), sent beside the actions and again once
answered; where a ping goes unanswered for WINE_PING seconds, or the program runs on with none of
its windows on the screen, the walk stops and reads the stack of every thread of every process of
the prefix (winedbg's bt all)."""

import random
import subprocess
import time
from dataclasses import dataclass, field

from desktop import SHOW, WINE_PING, WINE_SHOW, wait_until
from layout import INTRO, QUESTIONNAIRE, RESULT
from Xlib import X, error, protocol

# Texts a user may paste: long, several lines, tabs, blanks, right to left, outside the BMP.
ODD_TEXTS = ("Deep Lousy 1.0", "x" * 400, "first line\nsecond line\r\nthird", "\t\t1500\t",
             "   ", "-0", "1e9999", "\u202eolleh", "\u0635\u062f\u0649 \u0627\u0644", "\U0001F600" * 8,
             "\u00e9\u0301\u0327", "2147483648")
KEYS = ("Tab", "shift+Tab", "space", "BackSpace", "Delete", "Home", "End", "Left", "Right", "Up",
        "Down", "ctrl+a", "ctrl+z", "ctrl+c", "ctrl+x", "ctrl+v", "shift+End", "Escape")
TITLES = (INTRO, QUESTIONNAIRE, RESULT)


@dataclass
class Walk:
    """What a walk did: how often the program was started, how many actions it took, and where
    it stopped answering, if it did: the window (or that it showed none while it ran on), the last
    actions and every thread's stack."""
    runs: int = 0
    actions: int = 0
    hung_in: str = None
    last_actions: list = field(default_factory=list)
    stacks: str = ""


class Pings:
    """Pings a window and hears its answers on a connection of its own: Wine sends each answer
    to the root, for those who listen to the changes of the root's children."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.listener = desktop.connect_x11()
        self.listener.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.listener.sync()
        self.ping = desktop.atom("_NET_WM_PING")
        self.protocols = desktop.atom("WM_PROTOCOLS")
        self.serial = 0

    def close(self):
        self.listener.close()

    def send(self, window):
        """Pings the program through the window; False where the window went meanwhile."""
        self.serial += 1
        try:
            window.send_event(protocol.event.ClientMessage(
                window=window, client_type=self.protocols,
                data=(32, [self.ping, self.serial, window.id, 0, 0])), event_mask=0)
            self.desktop.x.sync()
        except error.XError:
            return False
        return True

    def answered(self):
        """Whether the program has answered the latest ping by now."""
        while self.listener.pending_events():
            event = self.listener.next_event()
            if (event.type == X.ClientMessage and event.client_type == self.protocols
                    and list(event.data[1][:2]) == [self.ping, self.serial]):
                return True
        return False


def shown(desktop):
    """The program's window on the screen now, and its title; None where there is none."""
    for title in TITLES:
        found = desktop.find(title)
        if found:
            return found[0], title
    return None


def restore_iconified(desktop):
    """Brings back a window of the program that the window manager holds iconified (ICCCM's
    IconicState: a click on its title bar's iconify box does it), as a click on its entry in a
    task bar would, which the desktop lacks (EWMH's _NET_ACTIVE_WINDOW, from a pager); True where
    there was one."""
    wm_state = desktop.atom("WM_STATE")
    iconic_state = 3
    # the program's windows, each on its own or in the frame the window manager gave it
    for top in desktop._children(desktop.root):
        for window in (top, *desktop._children(top)):
            try:
                state = window.get_full_property(wm_state, wm_state)
            except error.XError:
                continue
            if state and state.value[0] == iconic_state and desktop.title(window) in TITLES:
                from_a_pager = 2
                desktop.root.send_event(protocol.event.ClientMessage(
                    window=window, client_type=desktop.atom("_NET_ACTIVE_WINDOW"),
                    data=(32, [from_a_pager, X.CurrentTime, 0, 0, 0])),
                    event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
                desktop.x.sync()
                return True
    return False


def shown_or_restored(desktop):
    """The program's window on the screen now, once one it had iconified is brought back."""
    restore_iconified(desktop)
    return shown(desktop)


def stacks(desktop):
    """Every thread's stack in every process of the prefix, as winedbg reads them."""
    done = subprocess.run(["winedbg", "--command", "bt all"], env=desktop.environment,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=SHOW * 4)
    return done.stdout.decode(errors="replace") + done.stderr.decode(errors="replace")


def act(desktop, rng, window, title):
    """One impatient action on the window; returns what it was, for the report."""
    place = desktop.geometry(window)
    if place is None:
        return "nothing: the window went"
    left, top, width, height = place
    title_bar = desktop.frame_extents(window)[2]
    choice = rng.random()
    if choice < 0.4:
        # on a control or beside it, a little outside the window too
        x = max(0, left + rng.randint(-10, width + 10))
        y = max(0, top + rng.randint(-5, height + 5))
        clicks = rng.choice((1, 1, 1, 2))
        desktop.xdotool("mousemove", str(x), str(y), "click", "--repeat", str(clicks),
                        "--delay", "60", "1")
        return f"{clicks} click(s) at {x - left},{y - top} of {title!r}"
    if choice < 0.6:
        keys = [rng.choice(KEYS) for _ in range(rng.randint(1, 4))]
        desktop.key(*keys)
        return f"keys {keys}"
    if choice < 0.75:
        text = "".join(rng.choice("abcXYZ019 .-_") for _ in range(rng.randint(1, 12)))
        desktop.type_text(text)
        return f"typed {text!r}"
    if choice < 0.85:
        text = rng.choice(ODD_TEXTS)
        desktop.own_clipboard(text)
        desktop.key("ctrl+v")
        return f"pasted {text[:20]!r}"
    # the title bar: a double click maximises or restores, a drag moves the window
    x = left + rng.randint(width // 4, width // 2)
    y = max(0, top - max(title_bar, 2) // 2)
    if choice < 0.93:
        desktop.xdotool("mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80",
                        "1")
        return f"title bar double-clicked at {x - left} of {title!r}"
    by = (rng.randint(-200, 200), rng.randint(-150, 150))
    desktop.xdotool("mousemove", str(x), str(y), "mousedown", "1", "mousemove_relative", "--",
                    str(by[0] // 2), str(by[1] // 2), "mousemove_relative", "--", str(by[0] // 2),
                    str(by[1] // 2), "mouseup", "1")
    return f"title bar dragged by {by} on {title!r}"


def walk(desktop, program_path, logs, seed, actions):
    """Drives the program for this many actions, started afresh whenever it ends; stops early
    where it stops answering."""
    rng = random.Random(seed)
    report = Walk()
    pings = Pings(desktop)
    try:
        while report.actions < actions:
            report.runs += 1
            log = logs / f"impatient-{seed}-{report.runs}.log"
            with desktop.start(["wine", str(program_path)], log) as program:
                wait_until(lambda: shown(desktop) or not program.running(),
                           "the program to show a window", WINE_SHOW)
                # a user does not wait for the program: the ping runs beside the actions, as
                # the window manager's does, and a new one goes once the last is answered
                pinged = None
                while report.actions < actions and program.running():
                    # between two windows, or ending; a program that runs on with none of its
                    # windows on the screen has stopped too
                    try:
                        now = wait_until(
                            lambda: shown_or_restored(desktop) or not program.running(),
                            "the program to show its next window or end", WINE_SHOW)
                    except AssertionError:
                        titles = [desktop.title(window) for window in desktop.client_windows()]
                        report.hung_in = f"none of its windows (the desktop shows {titles})"
                        report.stacks = stacks(desktop)
                        return report
                    if now is True:
                        break
                    window, title = now
                    if pinged and pings.answered():
                        pinged = None
                    if pinged and time.monotonic() - pinged[0] > WINE_PING:
                        if desktop.is_viewable(pinged[1]):
                            report.hung_in = pinged[2]
                            report.stacks = stacks(desktop)
                            return report
                        pinged = None
                    if pinged is None and pings.send(window):
                        pinged = (time.monotonic(), window, title)
                    report.last_actions = (report.last_actions + [act(desktop, rng, window,
                                                                      title)])[-12:]
                    report.actions += 1
                    time.sleep(rng.random() * 0.15)
    finally:
        pings.close()
    return report

