#!/usr/bin/python3
"""Takes the README's pictures of the three windows, on a private Xvfb display.

The questionnaire is filled in over AT-SPI, on a D-Bus session of the script's own:

    /usr/bin/python3 docs/screenshots/take_screenshots.py --program build/ci/src/project1

--scale 2 takes them at twice the pixel density instead, to see that the windows draw sharply;
give those another --output, the README shows the normal ones.
"""

import argparse
import subprocess
import sys
import tempfile
from pathlib import Path

TESTS = Path(__file__).resolve().parents[2] / "tests"
sys.path[:0] = [str(TESTS / "a11y"), str(TESTS / "e2e")]
import xsession  # noqa: E402
from a11y_session import (  # noqa: E402
    DONE_BUTTON,
    ELO_EDIT,
    INTRO,
    INTRO_BUTTON,
    NAME_EDIT,
    QUESTIONNAIRE,
    RESULT,
    Session,
    run_privately,
)


def photograph(session, title, path):
    window = session.x_window(title)
    session.painted(window)
    subprocess.run(
        ["import", "-window", str(window), "-strip", f"png:{path}"],
        env=session.tool_env,
        check=True,
        timeout=60,
    )
    print(f"{title!r} -> {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--output", default=str(Path(__file__).resolve().parent))
    parser.add_argument("--scale", type=int, default=1)
    args = parser.parse_args()
    outside = run_privately()
    if outside is not None:
        return outside

    output = Path(args.output)
    output.mkdir(parents=True, exist_ok=True)
    environment = {"QT_SCALE_FACTOR": str(args.scale)} if args.scale != 1 else {}
    screen = (xsession.SCREEN_WIDTH * args.scale, xsession.SCREEN_HEIGHT * args.scale)
    with tempfile.TemporaryDirectory() as logs:
        session = Session(args.program, logs, "screenshots", environment, screen)
        try:
            session.start()
            intro = session.window(INTRO)
            photograph(session, INTRO, output / "intro.png")
            session.act(session.find(intro, "push button", INTRO_BUTTON), "Press")

            questionnaire = session.window(QUESTIONNAIRE)
            for edit_name, text in ((NAME_EDIT, "Deep Lousy 1.0"), (ELO_EDIT, "1500")):
                session.set_text(session.find(questionnaire, "text", edit_name), text)
            for number in (1, 19, 20):
                session.tick(questionnaire, number)
            photograph(session, QUESTIONNAIRE, output / "questionnaire.png")
            session.act(session.find(questionnaire, "push button", DONE_BUTTON), "Press")

            result = session.window(RESULT)
            photograph(session, RESULT, output / "result.png")
            session.act(session.find(result, "push button", "Whoohoo!"), "Press")
            session.expect_exit(0)
        finally:
            session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
