"""Options of the install tests: the build whose install tree and resources they check."""

from pathlib import Path

import pytest
from options import required_option


def pytest_addoption(parser):
    parser.addoption("--build-dir", help="the CMake build folder to install from")
    parser.addoption("--cmake", default="cmake", help="the cmake that configured it")
    parser.addoption("--installed", help="the Debian package installed by apt to check in /usr,"
                     " instead of installing the build")


@pytest.fixture(scope="session")
def build_dir(request):
    return Path(required_option(request, "--build-dir", "the CMake build folder")).resolve()
