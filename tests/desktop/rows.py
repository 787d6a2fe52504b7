"""The one way a test runs under rows of the window managers' or the compositors' table."""

import pytest

from .compositors import COMPOSITORS
from .window_managers import WINDOW_MANAGERS


def under(rows, table=WINDOW_MANAGERS, also=()):
    """Runs a test on a desktop of each row of table named in rows, WINDOW_MANAGERS' (None for no
    manager, "bare") or COMPOSITORS', the name being the test's id; the desktop fixture starts it
    and keeps its row as desktop.window_manager or desktop.compositor. A test that also takes the
    arguments named in also is given each row as pytest.param(name, *their values, id=...)."""
    keyword = "compositor" if table is COMPOSITORS else "window_manager"

    def case(row):
        # pytest.param's result is a tuple; a name is a string or None
        given = row if isinstance(row, tuple) else pytest.param(row, id=row or "bare")
        name, *values = given.values
        return pytest.param({keyword: name}, *values, id=given.id, marks=given.marks)

    return pytest.mark.parametrize(
        ["desktop", *also], [case(row) for row in rows], indirect=["desktop"]
    )
