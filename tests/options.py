"""The command-line options that a test run cannot do without."""

import pytest


def required_option(request, name, hint):
    """The option's value; without it the test fails with the hint of how to give it."""
    value = request.config.getoption(name)
    if not value:
        pytest.fail(f"give {hint} with {name}")
    return value
