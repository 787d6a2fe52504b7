"""The project's cache folder, where the tests and the benchmarks keep what they fetch or install
once (axe-core's package, Lighthouse), as scripts/lib/host.sh names it for the scripts."""

import os
from pathlib import Path


def cache_folder():
    """$XDG_CACHE_HOME/project1, or ~/.cache/project1 where XDG_CACHE_HOME is unset, empty or not
    an absolute path, which the XDG base directory specification says to ignore."""
    base = os.environ.get("XDG_CACHE_HOME", "")
    return (Path(base) if os.path.isabs(base) else Path.home() / ".cache") / "project1"
