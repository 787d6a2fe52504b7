#!/usr/bin/python3
"""Takes the README's pictures of the three windows, on a desktop of the script's own (Xvfb and
a D-Bus session); the questionnaire is filled in over AT-SPI:

    PYTHONPATH=tests:tests/a11y /usr/bin/python3 docs/screenshots/take_screenshots.py \
        --program build/ci/src/project1

--scale 2 takes them at twice the pixel density instead, to see that the windows draw sharply;
give those another --output, the README shows the normal ones.
"""

import argparse
import sys
import tempfile
from pathlib import Path

from desktop import SHOW, VirtualDesktop
from screen_reader import ScreenReader
from sheets import README_SHEET


def photograph(desktop, title, path):
    desktop.painted(desktop.window_titled(title, SHOW), SHOW).save(path)
    print(f"{title!r} -> {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--output", default=str(Path(__file__).resolve().parent))
    parser.add_argument("--scale", type=int, default=1)
    args = parser.parse_args()

    output = Path(args.output)
    output.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as logs, VirtualDesktop(scale=args.scale) as desktop:

        def start(extra):
            return desktop.start([args.program], Path(logs) / "program.log", extra)

        with ScreenReader(desktop, start) as reader:
            reader.start()
            reader.walk_through(
                README_SHEET, lambda title, stem: photograph(desktop, title, output / f"{stem}.png")
            )
    return 0


if __name__ == "__main__":
    sys.exit(main())
