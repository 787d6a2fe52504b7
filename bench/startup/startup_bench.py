#!/usr/bin/python3
"""Start-up cost of the program against a bare Qt Widgets window, on a private Xvfb display
and on each Wayland compositor of the tests, headless: KWin's, as Plasma's users start the
program; weston's; and mutter's, with QT_QPA_PLATFORM=wayland (without it the program goes to
mutter's XWayland).

Each run starts one process. On Xvfb it is timed from just before the fork to the MapNotify of
its first window, and to the moment that window first shows the picture it keeps; on Wayland,
to the first buffer attached to its first window's surface, as the process's own libwayland
log tells (WAYLAND_DEBUG, the same cost for each). Then the process's memory is read from /proc
once it has gone quiet, and which GL driver files it has mapped. On each desktop the rounds
rotate the order of the program, the bare window and any other build given (--also), so that
all see the same machine load.
"""

import argparse
import multiprocessing
import os
import re
import select
import statistics
import tempfile
import time

from desktop import DRAW, SHOW, VirtualDesktop, gl_drivers, is_uniform, settled, wait_until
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
        drivers = gl_drivers(running.pid)
        desktop.request_close(window)
        running.expect_exit(0)
    return {"ms": (shown - started) * 1000.0, "paint_ms": (painted - started) * 1000.0,
            "gl": bool(drivers), **memory}


# libwayland's log: each line stamped with the wall clock's microseconds, modulo 2**32, as
# milliseconds; an object named interface@id up to 1.22, interface#id from 1.23 on
STAMP = re.compile(r"^\[\s*(\d+)\.(\d{3})\]")
MADE_SURFACE = re.compile(r"get_xdg_surface\(new id xdg_surface[@#]\d+, wl_surface[@#](\d+)\)")


def wall_microseconds():
    return (time.clock_gettime_ns(time.CLOCK_REALTIME) // 1000) % 2**32


def first_frame(log):
    """The stamp, in microseconds, of the first buffer the process attached to its first
    window's surface; None before it has."""
    made = MADE_SURFACE.search(log)
    if not made:
        return None
    attach = re.compile(rf"-> wl_surface[@#]{made.group(1)}\.attach\(wl_buffer[@#]")
    for line in log[made.end():].splitlines():
        if attach.search(line):
            stamp = STAMP.match(line)
            return int(stamp.group(1)) * 1000 + int(stamp.group(2))
    return None


def one_wayland_run(desktop, command, environment, log_path):
    started = wall_microseconds()
    with desktop.start(command, log_path, dict(environment, WAYLAND_DEBUG="1")) as running:
        shown = wait_until(lambda: first_frame(running.log()), "the first frame", SHOW)
        wait_until_quiet(running.pid)
        memory = memory_kib(running.pid)
        drivers = gl_drivers(running.pid)
    return {"ms": ((shown - started) % 2**32) / 1000.0, "gl": bool(drivers), **memory}


# Where the program is measured: Xvfb alone, and the compositors, each with what its row's
# session tells the programs and what else is set here.
DESKTOPS = {
    "x11": (None, {}),
    "kwin": ("kwin", {}),
    "weston": ("weston", {}),
    "mutter": ("mutter", {"QT_QPA_PLATFORM": "wayland"}),
}


def measure(name, subjects, runs, folder):
    """name's desktop, each subject run once to warm the caches and then runs times, the order
    rotated each round; subject -> the runs' figures."""
    compositor, environment = DESKTOPS[name]
    results = {subject: [] for subject in subjects}
    with VirtualDesktop(compositor=compositor) as desktop:

        def run(subject, number):
            command, title = subjects[subject]
            if compositor is None:
                return one_run(desktop, command, title)
            log = os.path.join(folder, f"{name}-{subject}-{number}.log")
            return one_wayland_run(desktop, command, environment, log)

        for subject in subjects:
            run(subject, "warm")
        order = list(subjects)
        for number in range(runs):
            for subject in order[number % len(order):] + order[:number % len(order)]:
                results[subject].append(run(subject, number))
    return results


def median(runs, key):
    return statistics.median(r[key] for r in runs)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--also", action="append", default=[], metavar="NAME=PATH",
                        help="another build of the program, measured in the same rounds")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--desktops", default=",".join(DESKTOPS),
                        help=f"which of {', '.join(DESKTOPS)}, comma-separated")
    parser.add_argument("--logs", default=None, help="where the Wayland runs' logs are kept")
    args = parser.parse_args()

    subjects = {"program": ([args.program], INTRO)}
    for given in args.also:
        label, _, path = given.partition("=")
        subjects[label] = ([path], INTRO)
    subjects["bare"] = ([args.baseline], "bare window")
    names = args.desktops.split(",")
    with tempfile.TemporaryDirectory(prefix="startup-bench-") as scratch:
        folder = args.logs or scratch
        os.makedirs(folder, exist_ok=True)
        # python-xlib takes one display connection's extensions per process: a desktop each
        fork = multiprocessing.get_context("fork")
        results = {}
        for name in names:
            with fork.Pool(1) as own:
                results[name] = own.apply(measure, (name, subjects, args.runs, folder))

    print(f"{args.runs} runs each, the order rotated each round; Xvfb with no window manager, "
          "and headless Wayland compositors")
    if "x11" in results:
        x11 = results["x11"]
        print(f"{'x11':28}" + "".join(f"{subject:>12}" for subject in subjects) + f"{'ratio':>10}")
        for key, label in (("ms", "exec to mapped (ms)"), ("paint_ms", "exec to painted (ms)"),
                           ("Rss", "RSS (KiB)"), ("Private_Dirty", "Private_Dirty (KiB)"),
                           ("Pss", "PSS (KiB)")):
            ratio = statistics.median(
                p[key] / b[key] for p, b in zip(x11["program"], x11["bare"]))
            print(f"{label:28}" + "".join(f"{median(x11[s], key):12.1f}" for s in subjects)
                  + f"{ratio:10.3f}")
        print("medians; ratio = median of the per-run ratios program / bare")
    print()
    print(f"{'desktop':10}{'subject':>10}{'first frame (ms)':>18}{'/ bare':>8}"
          f"{'Private_Dirty (KiB)':>21}{'/ x11':>7}  GL driver mapped")
    for name, by_subject in results.items():
        for subject, runs in by_subject.items():
            key = "paint_ms" if name == "x11" else "ms"
            ratio = statistics.median(
                p[key] / b[key] for p, b in zip(runs, by_subject["bare"]))
            dirty = median(runs, "Private_Dirty")
            own = median(results["x11"][subject], "Private_Dirty") if "x11" in results else None
            mapped = sum(r["gl"] for r in runs)
            gl = "yes" if mapped == len(runs) else "no" if not mapped else f"{mapped}/{len(runs)}"
            print(f"{name:10}{subject:>10}{median(runs, key):18.1f}{ratio:8.2f}{dirty:21.0f}"
                  + (f"{dirty / own:7.2f}" if own else f"{'':7}") + f"  {gl}")
    print("first frame: on x11 exec to painted, on Wayland exec to the first buffer attached; "
          "medians; / bare: median of the per-run ratios; / x11: against the same build on x11")


if __name__ == "__main__":
    main()
