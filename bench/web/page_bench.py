#!/usr/bin/python3
"""What the web page costs a visitor: its files as a server sends them, compressed, and the time
from navigation to the intro's first paint, and to the score core's being ready, in headless
Chromium on 127.0.0.1.

    PYTHONPATH=tests:tests/web /usr/bin/python3 bench/web/page_bench.py --page build/web

Each run opens the page in a fresh browser profile with the HTTP cache off, so every run fetches
and compiles the core anew; both times are on the page's own clock (zero at navigation): the
browser's first contentful paint, and the moment the page marks itself running.
"""

import argparse
import gzip
import statistics
import tempfile
from pathlib import Path

from desktop import PAGE, wait_until
from in_browser import PageServer, start_chromium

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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", type=Path, default=Path("build/web"))
    parser.add_argument("--runs", type=int, default=7)
    options = parser.parse_args()

    rows = sizes(options.page)
    columns = list(rows[0])
    print("  ".join(f"{c:>12}" for c in columns))
    for row in rows:
        print("  ".join(f"{row[c]:>12}" for c in columns))
    totals = {c: sum(row[c] for row in rows) for c in columns[1:]}
    print("  ".join([f"{'all':>12}"] + [f"{totals[c]:>12}" for c in columns[1:]]))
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


if __name__ == "__main__":
    main()
