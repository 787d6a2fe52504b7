#!/usr/bin/python3
"""What the web page costs a visitor: its files as a server sends them, compressed, and the time
from navigation to the intro's first paint in headless Chromium on 127.0.0.1.

    PYTHONPATH=tests:tests/web /usr/bin/python3 bench/web/page_bench.py --page build/web

Each run opens the page in a fresh browser profile with the HTTP cache off, so every run fetches
and compiles the program anew; the page marks the first animation frame in which the intro's
canvas holds a drawn pixel, on the page's own clock (zero at navigation).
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

# Run in the page before its own scripts: once a shown window's canvas holds a drawn pixel, the
# time of that animation frame on the page's clock, in milliseconds.
INTRO_PAINTED = """
(() => {
  const drawn = (canvas) => {
    if (!canvas || !canvas.width || !canvas.height) return false;
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    for (let alpha = 3; alpha < pixels.length; alpha += 4) if (pixels[alpha]) return true;
    return false;
  };
  const look = (time) => {
    const host = document.getElementById("qt-shadow-container");
    const shown = host && host.shadowRoot
      ? [...host.shadowRoot.querySelectorAll(".qt-window")].filter(
          (element) => element.style.display === "block")
      : [];
    if (shown.some((element) => drawn(element.querySelector("canvas.qt-window-content")))) {
      globalThis.introPainted = time;
    } else {
      requestAnimationFrame(look);
    }
  };
  requestAnimationFrame(look);
})();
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
        browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": INTRO_PAINTED})
        browser.get(server_url)
        return wait_until(lambda: browser.execute_script("return window.introPainted"),
                          "the intro's first paint", PAGE) / 1000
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

    times = []
    with PageServer(options.page) as server:
        for _ in range(options.runs):
            with tempfile.TemporaryDirectory() as folder:
                times.append(first_paint(Path(folder), server.url))
    print(f"navigation to the intro's first paint, {options.runs} runs: "
          f"median {statistics.median(times):.3f} s, min {min(times):.3f} s, "
          f"max {max(times):.3f} s")


if __name__ == "__main__":
    main()
