"""The program as assistive technology reads and drives it: over AT-SPI, through the accessibility
bus that the desktop's own D-Bus session starts on demand, and keys through xdotool (XTEST, as
from a real keyboard).
"""

import os
import warnings

import gi
from desktop import REACH, SHOW, wait_until

from layout import (CHECK_BOXES, DONE_BUTTON, ELO_EDIT, INTRO, INTRO_BUTTON, NAME_EDIT,
                    QUESTIONNAIRE, RESULT)

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib

APPLICATION = "project1"
# Qt otherwise asks the desktop's settings whether a screen reader runs, and there are none.
READ_BY_A_SCREEN_READER = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
# What tells AT-SPI in this process which accessibility bus to read.
_READERS_VARIABLES = (
    "DBUS_SESSION_BUS_ADDRESS",
    "XDG_RUNTIME_DIR",
    "DISPLAY",
    "WAYLAND_DISPLAY",
    "AT_SPI_BUS_ADDRESS",
)


# Roles by their value: the names AT-SPI gives them change between versions ("push button" became
# "button" in 2.56).
Role = Atspi.Role
# Plain containers, such as a frame's inner area: they hold controls but are none themselves.
CONTAINER = Role.FILLER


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
        (child.get_role(), child.get_name())
        for child in descendants(accessible)
        if child.get_role() != CONTAINER
    ]


def describe(pairs):
    return "\n".join(f"  {role.value_nick}: {name!r}" for role, name in pairs)


def accessibility_bus(desktop):
    """The address of the desktop's accessibility bus, which its session bus starts on demand.

    Asked over a connection of our own: the library's shared one would outlive the desktop.
    """
    flags = Gio.DBusConnectionFlags
    session = Gio.DBusConnection.new_for_address_sync(
        desktop.environment["DBUS_SESSION_BUS_ADDRESS"],
        flags.AUTHENTICATION_CLIENT | flags.MESSAGE_BUS_CONNECTION,
        None,
        None,
    )
    try:
        reply = session.call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
            GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, int(SHOW * 1000), None,
        )
    finally:
        session.close_sync(None)
    return reply.unpack()[0]


class ScreenReader:
    """A screen reader on the desktop's accessibility bus, and the program it reads, started by
    start_program(environment).

    AT-SPI finds that bus through this process's environment, so the variables it reads name the
    desktop's bus alone while the reader is connected, and are put back when it closes.
    """

    def __init__(self, desktop, start_program):
        self.desktop = desktop
        self.start_program = start_program
        self.program = None
        self.renamed = []
        self._saved = {name: os.environ.get(name) for name in _READERS_VARIABLES}
        for name in _READERS_VARIABLES:
            os.environ.pop(name, None)
        os.environ["AT_SPI_BUS_ADDRESS"] = accessibility_bus(desktop)
        Atspi.init()
        Atspi.set_timeout(REACH * 1000, SHOW * 1000)
        self.listener = Atspi.EventListener.new(self._on_renamed)
        self.listener.register("object:property-change:accessible-name")

    def close(self):
        self.listener.deregister("object:property-change:accessible-name")
        Atspi.exit()
        for name, value in self._saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _on_renamed(self, event):
        self.renamed.append((event.source.get_role(), event.source.get_name()))

    def poll(self, predicate, what):
        """The first true value of predicate(), while AT-SPI's events are delivered meanwhile."""
        context = GLib.MainContext.default()

        def answered():
            while context.iteration(False):
                pass
            if self.program is not None and not self.program.running():
                code = self.program.process.returncode
                raise AssertionError(f"the program ended with {code} before {what}")
            try:
                return predicate()
            except GLib.Error:
                # The program's tree changes under the reader while windows come and go.
                return None

        return wait_until(answered, what, SHOW)

    def application(self):
        def ours():
            for candidate in children(Atspi.get_desktop(0)):
                if (
                    candidate.get_name() == APPLICATION
                    and candidate.get_process_id() == self.program.pid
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
                a for a in descendants(root) if a.get_role() == role and a.get_name() == name
            ]
            return found if len(found) == 1 else None

        what = f"one {role.value_nick} named {name!r} in {root.get_name()!r}"
        return self.poll(matches, what)[0]

    def act(self, accessible, action):
        """Runs one of the accessible's actions by name, as a screen reader's command does."""
        count = Atspi.Action.get_n_actions(accessible)
        with warnings.catch_warnings():
            # The library's current atspi_action_get_name is bound under its old, deprecated name.
            warnings.simplefilter("ignore", DeprecationWarning)
            names = [Atspi.Action.get_action_name(accessible, k) for k in range(count)]
        assert action in names, f"{accessible.get_name()!r} offers {names}, not {action!r}"
        assert Atspi.Action.do_action(
            accessible, names.index(action)
        ), f"{action!r} on {accessible.get_name()!r} was refused"

    def set_text(self, edit, text):
        """Puts text into an edit as a screen reader does, and waits until the edit holds it."""
        name = edit.get_name()
        assert Atspi.EditableText.set_text_contents(edit, text), f"{name!r} refused text"
        self.poll(lambda: text_of(edit) == text, f"{name!r} to hold {text!r}")

    def tick(self, window, number):
        """Ticks a statement's box by its action, as a screen reader's user does."""
        box = self.find(window, Role.CHECK_BOX, CHECK_BOXES[number].name)
        self.act(box, "Toggle")
        self.poll(lambda: has_state(box, Atspi.StateType.CHECKED), f"box {number} ticked")

    def focused(self, window):
        found = [a for a in descendants(window) if has_state(a, Atspi.StateType.FOCUSED)]
        return (found[0].get_role(), found[0].get_name()) if len(found) == 1 else None

    def expect_focus(self, window, role, name):
        try:
            self.poll(lambda: self.focused(window) == (role, name), f"the focus on {name!r}")
        except AssertionError as failure:
            raise AssertionError(f"{failure}; it is on {self.focused(window)}") from None

    def expect_spoken(self, window, expected):
        try:
            return self.poll(lambda: spoken(window) == expected, f"{window.get_name()!r} to read")
        except AssertionError as failure:
            raise AssertionError(
                f"{failure}:\n{describe(expected)}\nbut it reads:\n{describe(spoken(window))}"
            ) from None

    def give_focus(self, title):
        """Gives a newly shown window the keyboard, as a window manager does when it maps one."""
        window = self.desktop.window_titled(title, SHOW)
        self.desktop.xdotool("windowfocus", "--sync", str(window.id))
        accessible = self.window(title)
        self.poll(lambda: has_state(accessible, Atspi.StateType.ACTIVE), f"{title!r} to be active")
        return accessible

    def key(self, *names):
        self.desktop.key(*names)

    def start(self, environment=None):
        """Starts the program, made readable, and reads it from then on."""
        self.program = self.start_program(dict(READ_BY_A_SCREEN_READER, **(environment or {})))
        return self.program

    def walk_through(self, sheet, photograph):
        """Walks the started program from its intro to its end by its buttons: the questionnaire
        filled in as sheet (tests/sheets.py) is, the result's button pressed by the caption the
        sheet gives, and the program's exit awaited. photograph(title, stem) is called as each
        window is shown, the questionnaire once filled in; stem names its picture."""
        intro = self.window(INTRO)
        photograph(INTRO, "intro")
        self.act(self.find(intro, Role.PUSH_BUTTON, INTRO_BUTTON.name), "Press")

        questionnaire = self.window(QUESTIONNAIRE)
        for edit, text in ((NAME_EDIT, sheet.engine_name), (ELO_EDIT, sheet.elo)):
            self.set_text(self.find(questionnaire, Role.TEXT, edit.name), text)
        for number in sheet.ticked:
            self.tick(questionnaire, number)
        photograph(QUESTIONNAIRE, "questionnaire")
        self.act(self.find(questionnaire, Role.PUSH_BUTTON, DONE_BUTTON.name), "Press")

        result = self.window(RESULT)
        photograph(RESULT, "result")
        self.act(self.find(result, Role.PUSH_BUTTON, sheet.button), "Press")
        self.program.expect_exit(0)
