"""What the install, package and form tests share: the icon's sizes and the tools they run."""

import shutil

import pytest

# The program's icon, drawn at each of these sizes in pixels square.
ICON_SIZES = [256, 128, 64, 48, 32, 16]
# The sizes the windows carry as their icon, read by the form tests: the small ones alone, for each
# is sent to the window system with every window at start-up.
WINDOW_ICON_SIZES = [64, 48, 32, 16]


def tool(name, package):
    """The path of a tool a test runs; the test fails, saying what to install, without it."""
    path = shutil.which(name)
    if path is None:
        pytest.fail(f"{name} is missing: install {package} (scripts/install-deps.sh)")
    return path
