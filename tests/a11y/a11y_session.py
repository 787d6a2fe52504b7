"""The real program on a private Xvfb display, read and driven as assistive technology does.

A screen reader sees the program over AT-SPI, through the accessibility bus that the session's
D-Bus starts on demand. run_privately() gives a script its own D-Bus session and runtime folder,
so that the bus, the accessibility bus and its registry are its own, whoever else runs at once.
Keys go through xdotool (XTEST, as from a real keyboard).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import warnings
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from program_session import (  # noqa: E402, F401
    INTRO,
    QUESTIONNAIRE,
    RESULT,
    Failure,
    ProgramSession,
    require,
    run_scenario,
    scenario_arguments,
)

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

APPLICATION = "project1"

INTRO_TEXTS = [
    "This Calculator has been designed with great Scientific Lousyness in mind.",
    "If anyway for some reason any smart output would be produced we appologize ",
    "in advance and beg you to forgive our lousyness at programming.",
]
INTRO_BUTTON = "Just start already!"
NAME_LABEL = "Engine Name (incl. version #) : "
ELO_LABEL = "Engine's Elo (don't be cocky!) :"
NAME_EDIT = "Engine Name (incl. version #)"
ELO_EDIT = "Engine's Elo (don't be cocky!)"
FIRST_FRAME = "Now check these boxes if your engine :"
SECOND_FRAME = "Last but not least, does your program supports :"
DONE_BUTTON = "Done! lousy me, now!"
HEADING = "Congratulations!"

STATEMENTS = {
    1: "Crashes (don't lie!)",
    2: "Doesn't start (you'll get points here! )",
    3: "Has its own opening book (you're a genius!)",
    4: "Is a proven clone (you wanna top the chart, don't you?)",
    5: "Has been proven not to be a clone",
    6: "Är svensk, du jävla gris! (don't check if you don't understand)",
    7: "Loses on time (check this if it took you more than 2s to read)",
    8: "Loses on time in 1min games ",
    9: "You don't like your own program (Quib loves that!)",
    10: "SMP (Multi-CPUs)",
    11: "Multi-PV",
    12: "Bitbases for endings",
    13: "Both UCI and WB protocol",
    14: "Doesn't run on a Pentium I CPU",
    15: "displays a wrong version number",
    16: "Is not WB 3 compliant (Pokke ding!)",
    17: "Doesn't play WB variants",
    18: "Play illegal moves (or can play checkers)",
    19: "Can not play as Black",
    20: "Can not even play as White (haha!)",
    21: "Can't give mate in one",
    22: "Doesn't exit from memory",
    23: "Steals opponent's CPU cycles",
    24: "Has no known author",
    25: "Obfuscates informations (nps, depth...)",
    26: "Is not publicly released (you'll get hanged for that!)",
    27: "Is much too memory hungry (Quib won't even run your cr*p)",
    28: "Who the heck is Quib, anyway?",
    29: "Ponder Mode",
}
FIRST_FRAME_BOXES = list(range(1, 10)) + list(range(14, 29))
SECOND_FRAME_BOXES = [10, 11, 12, 13, 29]

# How long the program may take to react; generous for a sanitizer build on a busy machine,
# and a pass never waits this long.
WAIT = 30.0

# Plain containers, such as a frame's inner area: they hold controls but are none themselves.
CONTAINER = "filler"

Atspi.set_timeout(10000, 30000)


_INSIDE = "PROJECT1_PRIVATE_A11Y_SESSION"


def run_privately():
    """Runs the calling script again inside a D-Bus session and runtime folder of its own.

    Returns None when already inside, else the exit code of the run inside.
    """
    if os.environ.get(_INSIDE) == "1":
        return None
    launcher = shutil.which("dbus-run-session")
    if launcher is None:
        raise SystemExit("dbus-run-session is missing; scripts/install-deps.sh installs it")
    # The accessibility bus listens in the runtime folder: a shared one would be one bus for all.
    with tempfile.TemporaryDirectory(prefix="project1-a11y-") as runtime:
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, **{_INSIDE: "1"})
        # A reader with a display would take the accessibility bus that display announces.
        for inherited in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS"):
            env.pop(inherited, None)
        return subprocess.run([launcher, "--", sys.executable, *sys.argv], env=env).returncode


def children(accessible):
    found = []
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            found.append(child)
    return found


def descendants(accessible):
    found = []
    for child in children(accessible):
        found.append(child)
        found.extend(descendants(child))
    return found


def has_state(accessible, state):
    return accessible.get_state_set().contains(state)


def text_of(accessible):
    return Atspi.Text.get_text(accessible, 0, Atspi.Text.get_character_count(accessible))


def spoken(accessible):
    """(role, name) of everything in a window a screen reader reads out, in reading order."""
    return [
        (child.get_role_name(), child.get_name())
        for child in descendants(accessible)
        if child.get_role_name() != CONTAINER
    ]


def describe(pairs):
    return "\n".join(f"  {role}: {name!r}" for role, name in pairs)


class Session(ProgramSession):
    """One Xvfb display, the program on it, and what a screen reader and a keyboard do to it."""

    wait = draw_within = exit_within = WAIT

    def __init__(self, program, logs, name, environment=None, screen=None):
        super().__init__(program, logs, name, screen)
        self.env.pop("QT_ACCESSIBILITY", None)
        # Qt otherwise asks the desktop whether a screen reader runs, and there is no desktop.
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env.update(environment or {})
        self.renamed = []
        self.listener = Atspi.EventListener.new(self._on_renamed)
        self.listener.register("object:property-change:accessible-name")

    def _on_renamed(self, event):
        self.renamed.append((event.source.get_role_name(), event.source.get_name()))

    def close(self):
        self.listener.deregister("object:property-change:accessible-name")
        super().close()

    def start(self):
        super().start(self.logs / f"{self.name}.log")

    def poll(self, predicate, what, timeout=None, interval=0.02):
        """The first true value of predicate(), while AT-SPI's events are delivered meanwhile."""
        context = GLib.MainContext.default()

        def answered():
            while context.iteration(False):
                pass
            if self.process is not None and self.process.poll() is not None:
                raise Failure(f"the program ended with {self.process.returncode} before {what}")
            try:
                return predicate()
            except GLib.Error:
                # The program's tree changes under the reader while windows come and go.
                return None

        return super().poll(answered, what, timeout, interval)

    def application(self):
        def ours():
            for candidate in children(Atspi.get_desktop(0)):
                if (
                    candidate.get_name() == APPLICATION
                    and candidate.get_process_id() == self.process.pid
                ):
                    return candidate
            return None

        return self.poll(ours, f"an application named {APPLICATION!r} on the accessibility bus")

    def window(self, title):
        """The program's window of that title, once it is the only one showing."""
        application = self.application()

        def alone():
            showing = [w for w in children(application) if has_state(w, Atspi.StateType.SHOWING)]
            names = [w.get_name() for w in showing]
            return showing[0] if names == [title] else None

        return self.poll(alone, f"{title!r} to be the program's only window showing")

    def find(self, root, role, name):
        """The one accessible below root with that role and name."""

        def matches():
            found = [
                a
                for a in descendants(root)
                if a.get_role_name() == role and a.get_name() == name
            ]
            return found if len(found) == 1 else None

        return self.poll(matches, f"one {role} named {name!r} in {root.get_name()!r}")[0]

    def act(self, accessible, action):
        """Runs one of the accessible's actions by name, as a screen reader's command does."""
        count = Atspi.Action.get_n_actions(accessible)
        with warnings.catch_warnings():
            # The library's current atspi_action_get_name is bound under its old, deprecated name.
            warnings.simplefilter("ignore", DeprecationWarning)
            names = [Atspi.Action.get_action_name(accessible, k) for k in range(count)]
        require(action in names, f"{accessible.get_name()!r} offers {names}, not {action!r}")
        require(
            Atspi.Action.do_action(accessible, names.index(action)),
            f"{action!r} on {accessible.get_name()!r} was refused",
        )

    def set_text(self, edit, text):
        """Puts text into an edit as a screen reader does, and waits until the edit holds it."""
        name = edit.get_name()
        require(Atspi.EditableText.set_text_contents(edit, text), f"{name!r} refused text")
        self.poll(lambda: text_of(edit) == text, f"{name!r} to hold {text!r}")

    def tick(self, window, number):
        """Ticks a statement's box by its action, as a screen reader's user does."""
        box = self.find(window, "check box", STATEMENTS[number])
        self.act(box, "Toggle")
        self.poll(lambda: has_state(box, Atspi.StateType.CHECKED), f"box {number} ticked")

    def focused(self, window):
        found = [a for a in descendants(window) if has_state(a, Atspi.StateType.FOCUSED)]
        return (found[0].get_role_name(), found[0].get_name()) if len(found) == 1 else None

    def expect_focus(self, window, role, name):
        try:
            self.poll(lambda: self.focused(window) == (role, name), f"the focus on {name!r}")
        except Failure as failure:
            raise Failure(f"{failure}; it is on {self.focused(window)}") from None

    def expect_spoken(self, window, expected):
        try:
            return self.poll(lambda: spoken(window) == expected, f"{window.get_name()!r} to read")
        except Failure as failure:
            raise Failure(
                f"{failure}:\n{describe(expected)}\nbut it reads:\n{describe(spoken(window))}"
            ) from None

    def give_focus(self, title):
        """Gives a newly shown window the keyboard, as a window manager does when it maps one."""
        window = self.x_window(title)
        self.xdotool("windowfocus", "--sync", str(window))
        accessible = self.window(title)
        self.poll(lambda: has_state(accessible, Atspi.StateType.ACTIVE), f"{title!r} to be active")
        return accessible

    def key(self, *names):
        self.xdotool("key", *names)
