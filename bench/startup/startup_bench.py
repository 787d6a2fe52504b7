#!/usr/bin/python3
"""Start-up cost of the program against a bare Qt Widgets window, on a private Xvfb display.

Each run starts one process and times it from just before the fork to the MapNotify of its
first window, and to the moment that window first shows the picture it keeps; then it reads
the process's memory from /proc once the process has gone quiet. Runs of the program and of
the bare window alternate, so that both see the same machine load.
"""

import argparse
import os
import select
import statistics
import time

from desktop import DRAW, SHOW, VirtualDesktop, is_uniform, settled
from layout import INTRO
from Xlib import X

TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        # The command name may hold blanks; the fields that follow it are fixed.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS_PER_SECOND


def wait_until_quiet(pid, quiet_for=0.15, limit=DRAW):
    """Waits until the process has used no CPU time for quiet_for seconds, or limit passed."""
    deadline = time.monotonic() + limit
    last, since = cpu_seconds(pid), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.01)
        now = cpu_seconds(pid)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet_for:
            return


def first_paint(desktop, window, still_for=0.2, limit=DRAW):
    """When the window first showed the picture that it then kept for still_for seconds."""

    def drawn():
        image = desktop.capture(window)
        return None if image is None or is_uniform(image) else image

    _, since = settled(drawn, "the window to hold still", limit, still_for=still_for,
                       interval=0.001)
    return since


def memory_kib(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Private_Dirty", "Pss"):
                values[key] = int(rest.split()[0])
    return values


def mapped_window(desktop, title, started, running, timeout):
    """The first window of that title mapped on the desktop, and when its MapNotify came."""
    deadline = started + timeout
    while True:
        while desktop.x.pending_events():
            event = desktop.x.next_event()
            if event.type == X.MapNotify and desktop.title(event.window) == title:
                return event.window, time.perf_counter()
        remaining = deadline - time.perf_counter()
        if remaining <= 0 or not running.running():
            raise RuntimeError(f"{running.process.args[0]} showed no window titled {title!r}")
        select.select([desktop.x.fileno()], [], [], min(remaining, 0.5))


def one_run(desktop, command, title, timeout=SHOW):
    desktop.windows_mapped()
    started = time.perf_counter()
    with desktop.start(command, os.devnull) as running:
        window, shown = mapped_window(desktop, title, started, running, timeout)
        painted = first_paint(desktop, window)
        wait_until_quiet(running.pid)
        memory = memory_kib(running.pid)
        desktop.request_close(window)
        running.expect_exit(0)
    return {"ms": (shown - started) * 1000.0, "paint_ms": (painted - started) * 1000.0, **memory}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()

    subjects = {
        "program": ([args.program], INTRO),
        "bare": ([args.baseline], "bare window"),
    }
    results = {name: [] for name in subjects}
    with VirtualDesktop() as desktop:
        for name, (command, title) in subjects.items():
            one_run(desktop, command, title)  # warm the page cache and the font cache
        for run in range(args.runs):
            order = ["bare", "program"] if run % 2 == 0 else ["program", "bare"]
            for name in order:
                command, title = subjects[name]
                results[name].append(one_run(desktop, command, title))

    print(f"{args.runs} runs each, alternating; Xvfb and a D-Bus session, no window manager")
    print(f"{'':28}{'program':>12}{'bare':>12}{'ratio':>10}")
    verdicts = []
    for key, label in (("ms", "exec to mapped (ms)"), ("paint_ms", "exec to painted (ms)"),
                       ("Rss", "RSS (KiB)"),
                       ("Private_Dirty", "Private_Dirty (KiB)"), ("Pss", "PSS (KiB)")):
        program = [r[key] for r in results["program"]]
        bare = [r[key] for r in results["bare"]]
        ratio = statistics.median(p / b for p, b in zip(program, bare))
        print(f"{label:28}{statistics.median(program):12.1f}{statistics.median(bare):12.1f}"
              f"{ratio:10.3f}")
        if key in ("ms", "paint_ms", "Private_Dirty"):
            verdicts.append(f"{label}: {'within' if ratio <= 1.10 else 'OVER'} 1.10x")
    print("medians; ratio = median of the per-run ratios program / bare")
    print("; ".join(verdicts))


if __name__ == "__main__":
    main()
