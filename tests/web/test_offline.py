"""The page as a visitor keeps it: served by its worker with the network cut after the first visit,
from the top of a host or from a folder of it; moved whole to a new build on the visit after the
one that saw it; run the same by a browser without service workers; and found installable by
Chromium's own check."""

import json
import shutil
import subprocess
import sys
from pathlib import Path

import pytest
import test_page
from desktop import PAGE, wait_until
from in_browser import Page, PageServer
from PIL import Image

from sheets import SHEETS

WEB_SOURCES = Path(__file__).resolve().parents[2] / "src" / "web"
# the page's worker, beside it; the browser keeps its script itself
WORKER = "service-worker.js"

# Once the page's worker runs: its scope, its script and every address kept in the origin's caches.
KEPT = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.ready.then(async (registration) => {
  const kept = [];
  for (const name of await caches.keys()) {
    kept.push(...(await (await caches.open(name)).keys()).map((request) => request.url));
  }
  done({scope: registration.scope, script: registration.active.scriptURL, kept});
});
"""

# Whether a new build's worker has been installed, to wait for the old build's pages to go.
WAITING = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then((registration) => done(Boolean(registration
  && registration.waiting)));
"""

# How the install of the page's worker ends, as the page's own registration of it goes on:
# "redundant" when it fails.
INSTALLED = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.register(arguments[0]).then((registration) => {
  const worker = registration.installing || registration.waiting || registration.active;
  const ended = () => worker.state !== "installing" && (done(worker.state), true);
  if (!ended()) worker.addEventListener("statechange", ended);
}, (error) => done(`refused: ${error}`));
"""

# Every file the page was given, by its address, with its size as the page received it.
RECEIVED = """
return [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")]
  .map((entry) => [entry.name, entry.decodedBodySize]);
"""

CAUGHT = """
window.caught = [];
addEventListener("error", (event) => window.caught.push(event.message));
addEventListener("unhandledrejection", (event) => window.caught.push(String(event.reason)));
"""
NO_SERVICE_WORKERS = "delete Navigator.prototype.serviceWorker;"

# What each kind of file of the page takes at its end and stays the same file to the browser.
SECOND_BUILD_ENDS = {
    ".html": b"<!-- the second build -->\n",
    ".css": b"/* the second build */\n",
    ".js": b"\n// the second build\n",
    ".webmanifest": b"\n",
    # a PNG ends at its IEND chunk: a reader takes nothing after it
    ".png": b"the second build",
    # a custom section, "2nd" holding "build", which the engine skips
    ".wasm": bytes([0, 9, 3]) + b"2nd" + b"build",
}


class Host:
    """A static host of the test's own: a folder served on a port of its own. After the test the
    browser forgets everything of its origin, its worker and caches included."""

    def __init__(self, browser, root):
        self.browser = browser
        self.root = root
        self.server = PageServer(root).__enter__()

    def put(self, page, folder=""):
        """The page's files copied to a folder of the host; the page's address there."""
        target = self.root / folder
        shutil.rmtree(target, ignore_errors=True)
        shutil.copytree(page, target)
        return self.server.url + folder

    def cut(self):
        """The network gone: the host stopped, and the browser told it is offline, its HTTP
        cache off so that only the worker has the page."""
        self.server.__exit__(None, None, None)
        self.browser.execute_cdp_cmd("Network.enable", {})
        self.browser.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        self.browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def close(self):
        self.browser.get("about:blank")
        self.browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.browser.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": False})
        self.browser.execute_cdp_cmd("Storage.clearDataForOrigin", {
            "origin": self.server.url.rstrip("/"), "storageTypes": "all"})
        self.server.__exit__(None, None, None)


@pytest.fixture
def host(browser, tmp_path):
    (tmp_path / "host").mkdir()
    serving = Host(browser, tmp_path / "host")
    try:
        yield serving
    finally:
        serving.close()


def pictures_in(folder):
    """The walk's pictures saved in a folder of the test's own, never among the docs'."""
    def save(page, name, window=None, docs_name=None):
        page.save_screenshot(folder / f"{name}.png", window)
    return save


def files(folder, but=()):
    """The folder's files by their names in it, each with its size."""
    return {path.relative_to(folder).as_posix(): path.stat().st_size
            for path in folder.rglob("*") if path.is_file() and path.name not in but}


def kept(browser):
    return browser.execute_async_script(KEPT)


def received(page, url):
    """The files the page was given, by their names in its folder, each with its size."""
    names = {}
    for address, size in page.browser.execute_script(RECEIVED):
        if address.startswith(url):
            names[address[len(url):] or "index.html"] = size
    return names


def second_build(first, folder):
    """Another build of the page: each of its files grown by a few bytes, so the sizes tell
    every file of one build from the other's, and the worker made anew over them by the build's
    own step."""
    shutil.copytree(first, folder)
    for path in folder.iterdir():
        if path.name != WORKER:
            assert path.suffix in SECOND_BUILD_ENDS, f"{path.name}: a kind of file new to the test"
            path.write_bytes(path.read_bytes() + SECOND_BUILD_ENDS[path.suffix])
    subprocess.run([sys.executable, WEB_SOURCES / "make_worker.py",
                    WEB_SOURCES / WORKER, folder], check=True)
    return folder


@pytest.mark.parametrize("folder", [pytest.param("", id="top"),
                                    pytest.param("some/folder/", id="sub-folder")])
def test_the_walk_passes_with_the_network_cut_after_the_first_visit(
        browser, page_folder, host, folder, tmp_path):
    url = host.put(page_folder, folder)
    Page(browser, url).open()
    worker = kept(browser)
    assert (worker["scope"], worker["script"]) == (url, url + WORKER)
    assert sorted(worker["kept"]) == sorted(url + file for file in files(page_folder, [WORKER]))

    host.cut()
    page = Page(browser, url).open()
    test_page.test_walk_by_pointer(page, SHEETS[2], pictures_in(tmp_path))


def test_a_new_build_reaches_the_visitor_whole_on_the_visit_after_the_one_that_saw_it(
        browser, page_folder, host, tmp_path):
    url = host.put(page_folder)
    Page(browser, url).open()
    kept(browser)
    first = files(page_folder)
    second = files(second_build(page_folder, tmp_path / "second"))
    # what the page cannot run without: each must come from one build
    needed = {name for name in first if name.endswith((".html", ".css", ".js", ".wasm"))}
    needed.discard(WORKER)

    host.put(tmp_path / "second")
    seeing = Page(browser, url).open()
    seeing.window(test_page.INTRO)
    given = received(seeing, url)
    assert needed <= set(given)
    assert {name: first[name] for name in given} == given
    # the new build installed beside the old while the old page is open
    wait_until(lambda: browser.execute_async_script(WAITING),
               "the second build's worker to be installed", PAGE)

    browser.get("about:blank")
    moved = Page(browser, url).open()
    moved.window(test_page.INTRO)
    given = received(moved, url)
    assert needed <= set(given)
    assert {name: second[name] for name in given} == given
    # and the first build's copy is gone
    assert sorted(kept(browser)["kept"]) == sorted(url + name for name in second if name != WORKER)


def test_nothing_is_kept_from_a_host_caught_between_two_builds(
        browser, page_folder, host, tmp_path):
    url = host.put(page_folder)
    # the first build's worker and index, the rest of the files already the second's
    second_build(page_folder, tmp_path / "second")
    for path in (tmp_path / "second").iterdir():
        if path.name not in (WORKER, "index.html"):
            shutil.copy(path, host.root / path.name)
    page = Page(browser, url).open()
    page.window(test_page.INTRO)
    assert browser.execute_async_script(INSTALLED, WORKER) == "redundant"
    assert browser.execute_async_script(
        "const done = arguments[0]; caches.keys().then(done)") == []


def test_the_page_runs_the_same_in_a_browser_without_service_workers(
        browser, page_folder, host, tmp_path):
    url = host.put(page_folder)
    added = [browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})
             ["identifier"] for source in (CAUGHT, NO_SERVICE_WORKERS)]
    try:
        page = Page(browser, url).open()
        test_page.test_walk_by_pointer(page, SHEETS[1], pictures_in(tmp_path))
        assert browser.execute_script("return window.caught") == []
    finally:
        for identifier in added:
            browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                    {"identifier": identifier})


def test_chromium_finds_the_page_installable(page, page_folder):
    page.window(test_page.INTRO)
    assert page.browser.execute_cdp_cmd(
        "Page.getInstallabilityErrors", {})["installabilityErrors"] == []
    manifest = page.browser.execute_cdp_cmd("Page.getAppManifest", {})
    assert manifest["errors"] == []
    # each icon as large as the manifest says, and the maskable one filling its square to the
    # corners, which a home screen cuts away
    purposes = set()
    for icon in json.loads(manifest["data"])["icons"]:
        with Image.open(page_folder / icon["src"]) as image:
            assert f"{image.width}x{image.height}" == icon["sizes"], icon
            purpose = icon.get("purpose", "any")
            purposes.add(purpose)
            if purpose == "maskable":
                corners = [(0, 0), (image.width - 1, 0), (0, image.height - 1),
                           (image.width - 1, image.height - 1)]
                rgba = image.convert("RGBA")
                assert all(rgba.getpixel(corner)[3] == 255 for corner in corners), icon
    assert purposes == {"any", "maskable"}
