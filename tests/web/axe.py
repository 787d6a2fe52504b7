"""axe-core, the accessibility checker, at one pinned version: its package fetched once from the
npm registry into the project's cache, checked against the integrity the registry gave for it, and
its script injected into the page by the tests."""

import base64
import hashlib
import io
import os
import tarfile
import urllib.request

from project_cache import project_cache

VERSION = "4.10.3"
# the registry's dist.integrity of that version's tarball
INTEGRITY = ("sha512-Xm7bpRXnDSX2YE2YFfBk2FnF0ep6tmG7xPh8iHee8MIcrgq762Nkce856dYtJYLkuIoYZvGf"
             "Ts/PbZhideTcEg==")
TARBALL = f"https://registry.npmjs.org/axe-core/-/axe-core-{VERSION}.tgz"


def _checked(data):
    algorithm, digest = INTEGRITY.split("-", 1)
    if base64.b64encode(hashlib.new(algorithm, data).digest()).decode() != digest:
        raise AssertionError(f"axe-core {VERSION}: the tarball is not the one pinned")
    return data


def axe_script():
    """The text of axe.min.js, from the cached tarball, fetched and checked the first time."""
    cache = project_cache()
    tarball = cache / f"axe-core-{VERSION}.tgz"
    if tarball.is_file():
        data = _checked(tarball.read_bytes())
    else:
        with urllib.request.urlopen(TARBALL, timeout=60) as response:
            data = _checked(response.read())
        cache.mkdir(parents=True, exist_ok=True)
        part = tarball.with_suffix(f".{os.getpid()}.part")
        part.write_bytes(data)
        part.replace(tarball)
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        return archive.extractfile("package/axe.min.js").read().decode("utf-8")


# axe run over the whole page; only what it finds wrong comes back
RUN = """
const done = arguments[arguments.length - 1];
axe.run(document, {resultTypes: ["violations"]}).then(
  (results) => done(results.violations.map((v) => ({
    id: v.id, impact: v.impact, help: v.help,
    nodes: v.nodes.map((n) => n.target.join(" "))}))),
  (error) => done([{id: "axe failed", help: String(error)}]));
"""


def violations(browser, script):
    """What axe finds wrong with the page as it stands, by WCAG's rules and axe's best practice."""
    browser.execute_script(script)
    return browser.execute_async_script(RUN)
