#!/usr/bin/python3
"""What the static Qts cost: each one's configure and build time as its build recorded them, its
installed size and how many features it was built without, and the bytes of the Windows program
built with it.

    PYTHONPATH=tests /usr/bin/python3 bench/builds/builds_bench.py [--cache DIR] [--exe FILE]

The times are those of the Qt's one build, on the machine and under the load it had then; each
Qt's folder keeps its record (project1-qt-build.txt) and its logs.
"""

import argparse
from pathlib import Path

from project_cache import project_cache

TREE = Path(__file__).resolve().parents[2]


def qt_builds(cache):
    """(folder name, {field: value}) for every Qt built into the cache, oldest first."""
    records = sorted(cache.glob("qt-*/project1-qt-build.txt"), key=lambda path: path.stat().st_mtime)
    for record in records:
        lines = record.read_text().splitlines()
        fields = {"source": lines[0]}
        for line in lines[1:]:
            name, _, value = line.partition(": ")
            fields[name] = value
        options = fields.get("options", "").split()
        fields["features off"] = str(sum(option.startswith("-no-feature-") for option in options))
        yield record.parent.name, fields


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cache", type=Path, default=project_cache())
    parser.add_argument("--exe", type=Path, default=TREE / "build" / "win64" / "project1.exe")
    options = parser.parse_args()

    for name, fields in qt_builds(options.cache):
        print(name)
        for field in ("source", "features off", "configure", "build", "installed size"):
            print(f"  {field:>14}: {fields.get(field, '(not recorded)')}")
    exe = options.exe
    size = f"{exe.stat().st_size} bytes" if exe.exists() else f"{exe} is not built"
    print(f"Windows program: {size}")


if __name__ == "__main__":
    main()
