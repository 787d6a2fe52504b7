"""What the install checks share: every failure is noted and all are reported at the end, so that
one run shows everything that is wrong."""

import sys
from pathlib import Path

# The program's icon, drawn at each of these sizes in pixels square.
ICON_SIZES = [256, 128, 64, 48, 32, 16]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def require_tool(path, package):
    """Stops before checking anything when a tool the check runs is not installed."""
    if not Path(path).is_file():
        sys.exit(f"{path}: install {package} (scripts/install-deps.sh)")


def finish():
    """Reports every failure noted and exits with 1 if there was any, else with 0."""
    for failure in failures:
        print(f"FAIL: {failure}")
    sys.exit(1 if failures else 0)
