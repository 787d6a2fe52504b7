"""Fixtures for the Windows program under Wine: one desktop with openbox and one Wine prefix for
the whole run (a prefix takes some seconds to make), and the program started afresh for every
test. --program, --program-version, --output and --update-references are those of
tests/conftest.py; --installer is test_installer.py's."""

import re
from pathlib import Path

import pytest
from desktop import VirtualDesktop
from options import required_option
from under_wine import make_wine_prefix, remove_wine_prefix

REFERENCES = Path(__file__).resolve().parent / "references"


def pytest_addoption(parser):
    parser.addoption("--qt-version", help="the Qt (major.minor) that the program was built with")
    parser.addoption("--installer", help="the program's .msi, made from --program if not given")


@pytest.fixture(scope="session")
def desktop(tmp_path_factory):
    folder = tmp_path_factory.mktemp("desktop")
    with VirtualDesktop(window_manager="openbox", folder=folder) as world:
        make_wine_prefix(world)
        try:
            yield world
        finally:
            remove_wine_prefix(world)


@pytest.fixture
def program(request, desktop, program_path, logs):
    """The program under Wine, started afresh and ended by its pid whatever the test did."""
    name = re.sub(r"[^\w.-]+", "_", request.node.name)
    with desktop.start(["wine", str(program_path)], logs / f"{name}.log") as running:
        yield running


@pytest.fixture(scope="session")
def references(request):
    """The folder of reference images for the program's Qt: each Qt release draws text a little
    differently, and the references are compared pixel for pixel."""
    version = required_option(
        request, "--qt-version", "the Qt that built the program, as major.minor,"
    )
    folder = REFERENCES / f"qt-{version}"
    if not request.config.getoption("--update-references"):
        assert folder.is_dir(), f"no references for Qt {version}; make them: --update-references"
    return folder
