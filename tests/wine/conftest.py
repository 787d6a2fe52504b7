"""Fixtures for the Windows program under Wine: one private desktop and Wine prefix for the whole
run (a prefix takes some seconds to make), and the program started afresh for every test."""

import sys
from pathlib import Path

import pytest

from winedesktop import Desktop


def pytest_addoption(parser):
    parser.addoption("--program", required=True, type=Path, help="the built project1.exe")
    parser.addoption("--program-version", required=True, help="the version it was built as")
    parser.addoption("--output", type=Path, help="folder for screenshots and logs")
    parser.addoption(
        "--update-references",
        action="store_true",
        help="store what the result window shows as the new reference images, to be looked at",
    )


@pytest.fixture(scope="session")
def program_path(request):
    path = request.config.getoption("--program").resolve()
    if not path.is_file():
        pytest.exit(f"{path}: build it first with scripts/build-windows.sh", returncode=2)
    return path


@pytest.fixture(scope="session")
def program_version(request):
    return request.config.getoption("--program-version")


@pytest.fixture(scope="session")
def output(request, tmp_path_factory):
    folder = request.config.getoption("--output") or tmp_path_factory.mktemp("output")
    folder.mkdir(parents=True, exist_ok=True)
    return folder


@pytest.fixture(scope="session")
def desktop(tmp_path_factory):
    world = Desktop(tmp_path_factory.mktemp("desktop"))
    yield world
    world.close()


@pytest.fixture
def program(desktop, program_path, output, request):
    log = output / f"{request.node.name}.log"
    with desktop.start(program_path, log) as running:
        yield running


@pytest.fixture(scope="session")
def update_references(request):
    return request.config.getoption("--update-references")


# the resource checks of the install tests read the built program's resources too
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "install"))
