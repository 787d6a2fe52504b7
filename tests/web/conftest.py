"""Fixtures for the program's web page: one headless Chromium and one local server of the built
page for the whole run, and the page opened afresh for every test.

    pytest tests/web --page build/web --output build/web-tests [--docs-screenshots docs/screenshots]
"""

import shutil
from pathlib import Path

import pytest
from axe import axe_script
from in_browser import Page, PageServer, start_chromium
from options import required_option


def pytest_addoption(parser):
    parser.addoption("--page", help="the folder of the built page (build/web)")
    parser.addoption("--docs-screenshots",
                     help="also leave the pictures that the docs show here (docs/screenshots)")


@pytest.fixture(scope="session")
def page_folder(request):
    folder = Path(required_option(request, "--page", "the built page's folder")).resolve()
    assert (folder / "index.html").is_file(), f"no page in {folder}: bash scripts/build-web.sh"
    return folder


@pytest.fixture(scope="session")
def browser(tmp_path_factory):
    driver = start_chromium(tmp_path_factory.mktemp("chromium"))
    driver.set_script_timeout(60)
    try:
        yield driver
    finally:
        driver.quit()


@pytest.fixture(scope="session")
def server(page_folder):
    with PageServer(page_folder) as serving:
        yield serving


@pytest.fixture
def page(browser, server):
    """The page loaded afresh in a desktop browser's window."""
    return Page(browser, server.url).open()


@pytest.fixture
def page_without_wasm(browser, page_folder, tmp_path):
    """The page served from a copy of the folder that lacks the core's .wasm."""
    folder = tmp_path / "page"
    shutil.copytree(page_folder, folder, ignore=shutil.ignore_patterns("*.wasm"))
    with PageServer(folder) as serving:
        yield Page(browser, serving.url).open()


@pytest.fixture(scope="session")
def axe():
    return axe_script()
