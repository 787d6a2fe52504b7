"""The user fixture: someone at the test's desktop who works the program's windows by hand."""

import pytest
from by_hand import User


@pytest.fixture
def user(desktop, start_program, screenshots):
    return User(desktop, start_program, screenshots)
