"""How long the tests and benchmarks wait, on the desktop, under Wine and in the browser, and the
one way they wait.

Each is long enough for a machine as busy as two other builds make two cores; a pass never waits
this long, as every wait ends as soon as what it waits for is there.
"""

import tenacity

# A helper or the program shows a window, opens its socket, answers over a bus.
SHOW = 30
# A shown window draws itself, a control changes under a click.
DRAW = 15
# The program ends after its last window.
EXIT = 30
# A program or helper told to end (SIGTERM) is killed after this: it is cleaning up, not a check.
GRACE = 5
# A click reaches its window, the clipboard changes hands.
REACH = 10
# A command of the X or Wayland utilities runs to its end.
COMMAND = 60
# Wine shows a window of the program: it starts its own services and Windows' first.
WINE_SHOW = 60
# Wine makes a new prefix, setting up a Windows system in it.
WINE_PREFIX = 360
# Windows Installer under Wine installs or removes the program, or refuses to.
WINE_INSTALL = 180
# The Windows program answers the window manager's ping (EWMH's _NET_WM_PING) under Wine, busy
# with what a hand that never waits gave it; openbox offers to end a program after 5 s.
WINE_PING = 20
# The web page fetches, compiles and starts the program, the first time with nothing cached.
PAGE = 60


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
