"""Fixtures for the tests that run the real program: each test gets a desktop of its own (see
the desktop package), and the program started on it is ended by its pid whatever the test did.

    pytest tests/e2e --program build/ci/src/project1 --output build/ci/tests/e2e
"""

import re
from pathlib import Path

import pytest
from options import required_option
from desktop import VirtualDesktop


def pytest_addoption(parser):
    parser.addoption("--program", help="the program's binary")
    parser.addoption("--output", help="folder for the screenshots and the program's logs")
    parser.addoption("--program-version", help="the version the program was built as")
    parser.addoption(
        "--update-references",
        action="store_true",
        help="store what the result window shows as the new reference images, to be looked at",
    )


@pytest.fixture(scope="session")
def program_path(request):
    return Path(required_option(request, "--program", "the program's binary")).resolve()


@pytest.fixture(scope="session")
def program_version(request):
    return required_option(request, "--program-version", "the version the program was built as")


@pytest.fixture
def update_references(request):
    return request.config.getoption("--update-references")


@pytest.fixture(scope="session")
def output(request, tmp_path_factory):
    """Where screenshots and logs are left for a person to look at: --output, or a temporary one."""
    given = request.config.getoption("--output")
    return Path(given) if given else tmp_path_factory.mktemp("output")


@pytest.fixture
def screenshots(output):
    folder = output / "screenshots"
    folder.mkdir(parents=True, exist_ok=True)
    return folder


@pytest.fixture
def logs(output):
    folder = output / "logs"
    folder.mkdir(parents=True, exist_ok=True)
    return folder


@pytest.fixture
def desktop(request, tmp_path):
    """Xvfb, a D-Bus session, a runtime folder and C.UTF-8; neither window manager nor compositor
    unless the test runs under() a row of WINDOW_MANAGERS or COMPOSITORS."""
    scale = request.node.get_closest_marker("scale")
    with VirtualDesktop(
        **getattr(request, "param", {}),
        scale=scale.args[0] if scale else 1,
        folder=tmp_path,
    ) as world:
        yield world


@pytest.fixture
def compositor(desktop):
    """The row of COMPOSITORS that the test's desktop runs."""
    return desktop.compositor


@pytest.fixture
def start_program(request, desktop, program_path, logs):
    """Starts the program afresh on the test's desktop; its log is named after the test and run.

    If the test fails, the end of each run's output is shown with it.
    """
    runs = []
    name = re.sub(r"[^\w.-]+", "_", request.node.name)

    def start(environment=None):
        log = logs / f"{name}.{len(runs) + 1}.log"
        runs.append(desktop.start([str(program_path)], log, environment))
        return runs[-1]

    yield start
    for running in runs:
        running.end()
        print(f"--- the program's output ({running.log_path}):")
        print(running.log()[-4000:])


@pytest.fixture
def program(start_program):
    """The program, started once on the test's desktop."""
    return start_program()
