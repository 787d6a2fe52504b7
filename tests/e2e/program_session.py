"""The real program on a private Xvfb display, started, watched and ended the way a user's tests do.

Shared by the end-to-end and the accessibility scripts: each scenario is a function of a session,
and a failure is raised as Failure with what was expected and what was found instead.
"""

import argparse
import subprocess
import sys
import time
import traceback
from pathlib import Path

import xsession

INTRO = "Flumtrax v0.3"
QUESTIONNAIRE = "Lousy but vital informations"
RESULT = "Quib Points computed..."


class Failure(AssertionError):
    pass


def require(condition, message):
    if not condition:
        raise Failure(message)


def poll(predicate, what, timeout, interval=0.01):
    """Returns the first true value of predicate(), or fails once timeout has passed."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


class ProgramSession:
    """One Xvfb display, the program on it, and the keyboard and screen that a user has."""

    # How long the program may take to show something, to draw a window and to end after its last
    # window; a pass never waits this long.
    wait = 10.0
    draw_within = 5.0
    exit_within = 2.0

    def __init__(self, program, logs, name, screen=None):
        self.program = program
        self.logs = Path(logs)
        self.name = name
        width, height = screen or (xsession.SCREEN_WIDTH, xsession.SCREEN_HEIGHT)
        self.display = xsession.VirtualDisplay(width, height)
        self.x = xsession.XClient(self.display.name)
        self.env = self.display.environment()
        self.process = None
        self.log_path = None

    @property
    def tool_env(self):
        return dict(self.env, LC_ALL="C.UTF-8")

    def close(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.x.close()
        self.display.close()

    def start(self, log_path):
        """Starts the program with its output going to log_path, which only the program holds."""
        self.log_path = log_path
        with open(log_path, "wb") as log:
            self.process = subprocess.Popen(
                [self.program],
                env=self.env,
                stdin=subprocess.DEVNULL,
                stdout=log,
                stderr=subprocess.STDOUT,
            )

    def program_log(self):
        if self.log_path is None or not self.log_path.exists():
            return ""
        return self.log_path.read_text(errors="replace")

    def expect_exit(self, code=0):
        try:
            returned = self.process.wait(timeout=self.exit_within)
        except subprocess.TimeoutExpired:
            raise Failure(
                f"the program still runs {self.exit_within:.0f} s after it should have ended"
            )
        require(returned == code, f"the program ended with {returned}, expected {code}")

    def expect_running(self):
        require(self.process.poll() is None, f"the program ended with {self.process.returncode}")

    def poll(self, predicate, what, timeout=None, interval=0.01):
        return poll(predicate, what, self.wait if timeout is None else timeout, interval)

    def x_window(self, title):
        """The one visible X window of that title, once there is one."""
        found = self.poll(lambda: self.x.find_visible(title), f"a visible window titled {title!r}")
        require(len(found) == 1, f"{len(found)} visible windows titled {title!r}")
        return found[0]

    def painted(self, window):
        """The window's pixels once it has drawn itself and holds still."""
        previous = [None]

        def settled():
            image = self.x.capture(window)
            if image is None or image.is_uniform():
                previous[0] = None
                return None
            same = image == previous[0]
            previous[0] = image
            return image if same else None

        return self.poll(
            settled, "the window to draw itself", timeout=self.draw_within, interval=0.03
        )

    def xdotool(self, *arguments, stdin=None):
        subprocess.run(
            ["xdotool", *arguments], env=self.tool_env, input=stdin, check=True, timeout=60
        )

    def type_text(self, text):
        """Types text key by key, each character by its keysym, none by a key bound on the fly."""
        keysyms = [xsession.keysym_for(character) for character in text]
        self.x.bind_keysyms(keysyms)
        self.xdotool("key", "--delay", "8", *(f"0x{keysym:x}" for keysym in keysyms))


def scenario_arguments(description, scenarios, output_help):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--program", required=True)
    parser.add_argument("--output", required=True, help=output_help)
    parser.add_argument("scenario", choices=sorted(scenarios))
    return parser.parse_args()


def run_scenario(scenario, session):
    """Runs one scenario and ends the session; on a failure shows why and the program's output."""
    try:
        scenario(session)
    except Exception:
        traceback.print_exc()
        if session.process is not None:
            print(f"--- the program's output ({session.log_path}):", file=sys.stderr)
            print(session.program_log()[-4000:], file=sys.stderr)
        return 1
    finally:
        session.close()
    print(f"{session.name}: passed")
    return 0
