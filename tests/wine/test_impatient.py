"""The Windows program under Wine at the hands of an impatient user (impatient.py): from each of a
few fixed seeds, a few hundred actions on whatever window it shows, started again whenever it ends,
and it answers the window manager's pings throughout."""

import pytest
from impatient import walk

# seeds and actions enough for a few minutes of driving
SEEDS = (1, 2, 3)
ACTIONS = 300


@pytest.mark.parametrize("seed", SEEDS)
def test_an_impatient_user_finds_the_program_answering_throughout(desktop, program_path, logs,
                                                                  seed):
    report = walk(desktop, program_path, logs, seed, ACTIONS)
    stacks = logs / f"impatient-{seed}-stacks.txt"
    hung_in = report.hung_in
    if hung_in:
        stacks.write_text(report.stacks)
    assert hung_in is None, (
        f"the program stopped answering in {hung_in!r} after {report.actions} actions in"
        f" {report.runs} runs; its last actions: {report.last_actions}; every thread's stack:"
        f" {stacks}")
    assert report.actions == ACTIONS
