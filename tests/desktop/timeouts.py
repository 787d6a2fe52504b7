"""How long the tests wait on the desktop, and the one way they wait.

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
# A click reaches its window, the clipboard changes hands.
REACH = 10
# A command of the X or Wayland utilities runs to its end.
COMMAND = 60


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
