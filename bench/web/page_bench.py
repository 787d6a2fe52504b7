#!/usr/bin/python3
"""What the web page costs a visitor: its files as a server sends them, compressed, and the time
from navigation to the intro's first paint, and to the score core's being ready, in headless
Chromium on 127.0.0.1; with --lighthouse, also Lighthouse's scores and metrics of the page.

    PYTHONPATH=tests:tests/web /usr/bin/python3 bench/web/page_bench.py --page build/web \
        [--lighthouse]

Each run opens the page in a fresh browser profile with the HTTP cache off, so every run fetches
and compiles the core anew; both times are on the page's own clock (zero at navigation): the
browser's first contentful paint, and the moment the page marks itself running.

--lighthouse runs Lighthouse, at the version pinned below, on the same Chromium and server, with
its mobile preset (a slow 4G link and a 4x slower CPU, simulated) and its desktop preset. It is
installed from npm once into the project's cache and kept there; that needs npm, which a fresh
Debian machine gets from its `npm` package (`apt-get install npm`, as root).
"""

import argparse
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

from project_cache import project_cache
from desktop import PAGE, wait_until
from in_browser import CHROMIUM, PageServer, headless_flags, start_chromium

try:
    import brotli
except ImportError:
    brotli = None

# Run in the page before its own scripts: when the page marks itself running, on its clock.
CORE_READY = """
new MutationObserver(() => {
  if (document.documentElement.dataset.state === "running" && !globalThis.coreReady) {
    globalThis.coreReady = performance.now();
  }
}).observe(document, {attributes: true, subtree: true, attributeFilter: ["data-state"]});
"""
FIRST_PAINT = """
const paint = performance.getEntriesByName("first-contentful-paint")[0];
return paint && globalThis.coreReady ? [paint.startTime, globalThis.coreReady] : null;
"""
LIGHTHOUSE = "12.2.3"
# Lighthouse's presets by the option that picks each: the mobile one is its default
PRESETS = {"mobile": [], "desktop": ["--preset=desktop"]}
CATEGORIES = ("performance", "accessibility", "best-practices", "seo")
# the metrics printed, by Lighthouse's audit, in its milliseconds
METRICS = {"FCP": "first-contentful-paint", "LCP": "largest-contentful-paint",
           "TBT": "total-blocking-time", "TTI": "interactive"}


def sizes(folder):
    rows = []
    for path in sorted(folder.iterdir()):
        data = path.read_bytes()
        row = {"file": path.name, "bytes": len(data), "gzip -6": len(gzip.compress(data, 6)),
               "gzip -9": len(gzip.compress(data, 9))}
        if brotli:
            row["brotli -11"] = len(brotli.compress(data, quality=11))
        rows.append(row)
    return rows


def first_paint(folder, server_url):
    browser = start_chromium(folder)
    try:
        browser.execute_cdp_cmd("Network.enable", {})
        browser.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": CORE_READY})
        browser.get(server_url)
        times = wait_until(lambda: browser.execute_script(FIRST_PAINT),
                           "the first paint and the core", PAGE)
        return [time / 1000 for time in times]
    finally:
        browser.quit()


def lighthouse_command():
    """Lighthouse's command, installed from npm into the project's cache the first time."""
    folder = project_cache() / f"lighthouse-{LIGHTHOUSE}"
    command = folder / "node_modules" / ".bin" / "lighthouse"
    if command.exists():
        return command
    npm = shutil.which("npm")
    if not npm:
        sys.exit("page_bench.py: --lighthouse needs npm: apt-get install npm (as root)")
    part = folder.with_name(f"{folder.name}.{os.getpid()}.part")
    try:
        # none of its packages needs an install script, and none gets to run one
        subprocess.run([npm, "install", "--prefix", str(part), "--ignore-scripts", "--no-audit",
                        "--no-fund", f"lighthouse@{LIGHTHOUSE}"], check=True)
        try:
            part.rename(folder)
        except OSError:
            # another run made it meanwhile
            if not command.exists():
                raise
    finally:
        shutil.rmtree(part, ignore_errors=True)
    return command


def lighthouse(command, url, preset, folder):
    """Lighthouse's report of the page with one of its presets, as the JSON it writes."""
    report = folder / f"lighthouse-{preset}.json"
    subprocess.run(
        [str(command), url, *PRESETS[preset], "--output=json", f"--output-path={report}",
         f"--only-categories={','.join(CATEGORIES)}",
         f"--chrome-flags={' '.join(headless_flags())}", "--quiet"],
        env={**os.environ, "CHROME_PATH": CHROMIUM}, check=True)
    result = json.loads(report.read_text())
    if "runtimeError" in result:
        sys.exit(f"page_bench.py: Lighthouse, {preset}: {result['runtimeError']['message']}")
    return result


def print_lighthouse(preset, report):
    scores = ", ".join(f"{category} {round(report['categories'][category]['score'] * 100)}"
                       for category in CATEGORIES)
    metrics = ", ".join(f"{name} {report['audits'][audit]['numericValue']:.0f} ms"
                        for name, audit in METRICS.items())
    # Lighthouse's measure of the CPU it ran on: a busy machine gives a low one, and slow metrics
    cpu = report["environment"]["benchmarkIndex"]
    print(f"Lighthouse {report['lighthouseVersion']}, {preset}: {scores}; {metrics}; "
          f"benchmark index {cpu:.0f}")
    for warning in report.get("runWarnings", []):
        print(f"  ({warning})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", type=Path, default=Path("build/web"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--lighthouse", action="store_true",
                        help=f"also Lighthouse {LIGHTHOUSE}'s scores, mobile and desktop")
    options = parser.parse_args()

    rows = sizes(options.page)
    columns = list(rows[0])
    # the files' names as wide as the longest
    width = {c: 12 for c in columns}
    width[columns[0]] = max(len(str(row[columns[0]])) for row in rows)
    print("  ".join(f"{c:>{width[c]}}" for c in columns))
    for row in rows:
        print("  ".join(f"{row[c]:>{width[c]}}" for c in columns))
    totals = {c: sum(row[c] for row in rows) for c in columns[1:]}
    print("  ".join([f"{'all':>{width[columns[0]]}}"] + [f"{totals[c]:>12}" for c in columns[1:]]))
    if not brotli:
        print("(python3-brotli is not installed: no brotli column)")

    runs = []
    with PageServer(options.page) as server:
        for _ in range(options.runs):
            with tempfile.TemporaryDirectory() as folder:
                runs.append(first_paint(Path(folder), server.url))
    for index, what in enumerate(("the intro's first paint", "the core ready")):
        times = [run[index] for run in runs]
        print(f"navigation to {what}, {options.runs} runs: "
              f"median {statistics.median(times):.3f} s, min {min(times):.3f} s, "
              f"max {max(times):.3f} s")

    if options.lighthouse:
        command = lighthouse_command()
        with PageServer(options.page) as server, tempfile.TemporaryDirectory() as folder:
            for preset in PRESETS:
                print_lighthouse(preset, lighthouse(command, server.url, preset, Path(folder)))


if __name__ == "__main__":
    main()
