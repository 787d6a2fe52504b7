#!/usr/bin/python3
"""Start-up cost of the program against a bare Qt Widgets window, on a private Xvfb display.

Each run starts one process and times it from just before the fork to the MapNotify of its
first window, and to the moment that window first shows the picture it keeps; then it reads
the process's memory from /proc once the process has gone quiet. Runs of the program and of
the bare window alternate, so that both see the same machine load.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))
import xsession  # noqa: E402

TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        # The command name may hold blanks; the fields that follow it are fixed.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS_PER_SECOND


def wait_until_quiet(pid, quiet_for=0.15, limit=3.0):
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


def first_paint(client, window, still_for=0.2, limit=5.0):
    """When the window first showed the picture that it then kept for still_for seconds."""
    since, picture = None, None
    deadline = time.perf_counter() + limit
    while time.perf_counter() < deadline:
        image = client.capture(window)
        now = time.perf_counter()
        if image is not None and not image.is_uniform():
            if image != picture:
                since, picture = now, image
            elif now - since >= still_for:
                return since
        time.sleep(0.001)
    raise RuntimeError("the window did not hold still")


def memory_kib(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Private_Dirty", "Pss"):
                values[key] = int(rest.split()[0])
    return values


def one_run(display, command, title, timeout=30.0):
    with xsession.XClient(display.name) as client:
        env = display.environment()
        started = time.perf_counter()
        process = subprocess.Popen(
            command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        try:
            window = None
            deadline = started + timeout
            while window is None:
                remaining = deadline - time.perf_counter()
                if remaining <= 0 or process.poll() is not None:
                    raise RuntimeError(f"{command[0]} showed no window titled {title!r}")
                client.collect_maps(timeout=min(remaining, 0.5))
                for when, mapped in client.mapped:
                    if client.name(mapped) == title:
                        window, shown = mapped, when
                        break
            painted = first_paint(client, window)
            wait_until_quiet(process.pid)
            memory = memory_kib(process.pid)
            client.request_close(window)
            process.wait(timeout=10)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    return {"ms": (shown - started) * 1000.0, "paint_ms": (painted - started) * 1000.0, **memory}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()

    subjects = {
        "program": ([args.program], "Flumtrax v0.3"),
        "bare": ([args.baseline], "bare window"),
    }
    results = {name: [] for name in subjects}
    with xsession.VirtualDisplay() as display:
        for name, (command, title) in subjects.items():
            one_run(display, command, title)  # warm the page cache and the font cache
        for run in range(args.runs):
            order = ["bare", "program"] if run % 2 == 0 else ["program", "bare"]
            for name in order:
                command, title = subjects[name]
                results[name].append(one_run(display, command, title))

    print(f"{args.runs} runs each, alternating; display {display.name} (Xvfb, no window manager)")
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
