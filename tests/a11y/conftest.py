"""The reader fixture: a screen reader on the accessibility bus of the test's own desktop."""

import pytest
from screen_reader import ScreenReader


@pytest.fixture
def reader(desktop, start_program):
    """Connected before the program starts, so that it hears everything the program announces;
    reader.start() starts the program."""
    with ScreenReader(desktop, start_program) as connected:
        yield connected
