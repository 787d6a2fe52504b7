"""Options of the install tests: the build whose install tree and resources they check."""

from pathlib import Path

import pytest


def pytest_addoption(parser):
    parser.addoption("--build-dir", help="the CMake build folder to install from")
    parser.addoption("--cmake", default="cmake", help="the cmake that configured it")


@pytest.fixture(scope="session")
def build_dir(request):
    given = request.config.getoption("--build-dir")
    if not given:
        pytest.fail("give the CMake build folder with --build-dir")
    return Path(given).resolve()
