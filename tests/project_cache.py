"""The project's cache folder, where what is made once is kept for every clone and run (static Qts,
Debian roots, the web tests' and benchmarks' downloads). Its rule is scripts/lib/host.sh's,
$XDG_CACHE_HOME/project1 with an unset, empty or relative XDG_CACHE_HOME taken as ~/.cache, and is asked of
that file, so that it is written once."""

import functools
import subprocess
from pathlib import Path

HOST = Path(__file__).resolve().parent.parent / "scripts" / "lib" / "host.sh"


@functools.cache
def project_cache():
    """The folder, as an absolute Path; it need not be there yet."""
    folder = subprocess.run(
        ["bash", "-c", '. "$1" && printf %s "$host_cache"', "bash", HOST],
        capture_output=True, text=True, check=True,
    ).stdout
    return Path(folder).absolute()
