#!/usr/bin/python3
"""Writes the page's service worker into the folder the page is installed in: the worker's source
after the list of what it keeps, every other file of the folder with its SHA-256, and a hash of
that list which names the build. Nothing else goes in: the same files make the same worker.

    make_worker.py WORKER_SOURCE FOLDER
"""

import hashlib
import json
import sys
from pathlib import Path


def main():
    source, folder = map(Path, sys.argv[1:3])
    worker = folder / source.name
    files = {}
    for path in sorted(folder.rglob("*")):
        if path.is_file() and path != worker:
            files[path.relative_to(folder).as_posix()] = hashlib.sha256(
                path.read_bytes()).hexdigest()
    listed = json.dumps(files, indent=1, sort_keys=True)
    build = hashlib.sha256(listed.encode("utf-8")).hexdigest()[:16]
    worker.write_text(
        f"// the files of build {build}, written by make_worker.py\n"
        f"const BUILD = {json.dumps(build)};\nconst FILES = {listed};\n\n"
        f"{source.read_text('utf-8')}", "utf-8")


if __name__ == "__main__":
    main()
