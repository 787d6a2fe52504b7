"""The Windows program under Wine, walked through as a user would: the intro's button, the
questionnaire filled in with the mouse and keyboard, the result read back against a reference
image, and every way of closing the program."""

from dataclasses import dataclass, field
from pathlib import Path

import pytest
from PIL import Image

from winedesktop import SCREEN_SIZE

INTRO = "Flumtrax v0.3"
QUESTIONNAIRE = "Lousy but vital informations"
RESULT = "Quib Points computed..."
DESIGNED_CLIENT_SIZES = {INTRO: (434, 114), QUESTIONNAIRE: (376, 606), RESULT: (326, 122)}
REFERENCES = Path(__file__).resolve().parent / "references"

# Middles of the controls as the windows lay them out, in client coordinates.
INTRO_BUTTON = (152 + 123 // 2, 80 + 25 // 2)
NAME_EDIT = (200 + 168 // 2, 8 + 23 // 2)
ELO_EDIT = (200 + 168 // 2, 36 + 23 // 2)
DONE_BUTTON = (112 + 160 // 2, 568 + 25 // 2)
RESULT_BUTTON = (112 + 99 // 2, 88 + 25 // 2)

# The questionnaire's two frames: the window position of each frame's client area and its boxes
# from the top, each as (number, top, height) in the frame's client area.
FRAME_ROWS = [
    ((8 + 2, 72 + 16), [(n, 6 + 14 * i, 14) for i, n in enumerate(range(1, 7))]
     + [(n, 90 + 15 * i, 15) for i, n in enumerate([7, 8, 9, *range(14, 29)])]),
    ((7 + 2, 456 + 16), [(10, 6, 14), (11, 20, 15), (12, 35, 15), (13, 50, 15), (29, 65, 15)]),
]
BOX_INDICATOR_MIDDLE = 6 + 7


def check_box_spot(number):
    """Where a user clicks to tick CheckBox<number>: its tick box, in the middle of its row."""
    for (left, top), rows in FRAME_ROWS:
        for row_number, row_top, height in rows:
            if row_number == number:
                return left + BOX_INDICATOR_MIDDLE, top + row_top + height // 2
    raise ValueError(f"no check box {number}")


@dataclass
class Sheet:
    """A filled questionnaire and the result the score rule gives it."""

    name: str
    engine_name: str
    elo: str
    ticked: list = field(default_factory=list)
    sentence: str = ""
    verdict: str = ""
    button: str = ""


SHEETS = [
    Sheet("nothing-entered", "", "", [],
          "Your engine scored 1260 Quib Points!", "Now pigs can fly!", "Whoohoo!"),
    Sheet("clone-both-ways", "Deep Lousy 1.0", "1500", [1, 4, 5],
          "Deep Lousy 1.0 scored 1610 Quib Points!", "An impressive ranking, for sure!",
          "Whoohoo!"),
    Sheet("hex-elo-and-second-frame", "Tiny", "$9C4", [3, 10, 29],
          "Tiny scored 370 Quib Points!", "With some efforts you could climb up the Quib chart!",
          "That sucks! :("),
    Sheet("colour-bonus", "Crashy", "1", [1, 2, 19, 20, 27],
          "Crashy scored 2614 Quib Points!", "Your engine excells att sucking, well done!",
          "I rule! :D"),
]


def check_designed_and_centred(desktop, window, title):
    left, top, width, height = desktop.client_rect(window)
    assert (width, height) == DESIGNED_CLIENT_SIZES[title], title
    # The program centres its whole frame as Windows measures it; Wine's window manager draws a
    # frame of its own, so the client area may sit a few pixels off the middle.
    screen_width, screen_height = SCREEN_SIZE
    assert abs(left + width / 2 - screen_width / 2) <= 8, (title, left)
    assert abs(top + height / 2 - screen_height / 2) <= 16, (title, top)


def walk_to_the_questionnaire(desktop, program):
    intro = program.wait_for_window(INTRO)
    check_designed_and_centred(desktop, intro, INTRO)
    desktop.click(intro, *INTRO_BUTTON)
    questionnaire = program.wait_for_window(QUESTIONNAIRE)
    program.wait_until_gone(INTRO)
    check_designed_and_centred(desktop, questionnaire, QUESTIONNAIRE)
    return intro, questionnaire


def fill_in(desktop, questionnaire, sheet):
    desktop.click(questionnaire, *NAME_EDIT)
    desktop.type_text(sheet.engine_name)
    desktop.click(questionnaire, *ELO_EDIT)
    desktop.type_text(sheet.elo)
    for number in sheet.ticked:
        desktop.click(questionnaire, *check_box_spot(number))


def show_the_result(desktop, program, questionnaire):
    desktop.click(questionnaire, *DONE_BUTTON)
    result = program.wait_for_window(RESULT)
    program.wait_until_gone(QUESTIONNAIRE)
    check_designed_and_centred(desktop, result, RESULT)
    desktop.park_pointer()
    return result


def check_result_reads(program, result, sheet, output, update_references):
    """The result window shows what its reference image shows: a person looked at each reference
    when it was made (--update-references) and saw the sheet's sentence, verdict and button."""
    reference_path = REFERENCES / f"result-{sheet.name}.png"
    if update_references:
        program.wait_for_steady_look(result).save(reference_path)
        print(f"{reference_path.name}: check that it reads {sheet.sentence!r}, "
              f"{sheet.verdict!r} and {sheet.button!r}")
        return
    reference = Image.open(reference_path).convert("RGB")
    shown = program.wait_for_look(result, reference)
    shown_path = output / f"result-{sheet.name}.png"
    shown.save(shown_path)
    assert shown.tobytes() == reference.tobytes(), (
        f"the result differs from {reference_path}, which reads {sheet.sentence!r}, "
        f"{sheet.verdict!r} and {sheet.button!r}; it showed {shown_path}"
    )


@pytest.mark.parametrize("sheet", SHEETS, ids=[sheet.name for sheet in SHEETS])
def test_the_result_shows_the_score_and_its_button_ends_the_program(
    desktop, program, sheet, output, update_references
):
    intro, questionnaire = walk_to_the_questionnaire(desktop, program)
    fill_in(desktop, questionnaire, sheet)
    if sheet is SHEETS[1]:
        desktop.photograph(questionnaire).save(output / "questionnaire.png")
    result = show_the_result(desktop, program, questionnaire)
    check_result_reads(program, result, sheet, output, update_references)

    desktop.click(result, *RESULT_BUTTON)
    assert program.exit_code(within=30) == 0


def test_closing_the_result_by_its_box_ends_the_program(desktop, program):
    _, questionnaire = walk_to_the_questionnaire(desktop, program)
    result = show_the_result(desktop, program, questionnaire)
    desktop.close_by_its_box(result)
    assert program.exit_code(within=30) == 0


def test_closing_the_intro_by_its_box_ends_the_program(desktop, program, output):
    intro = program.wait_for_window(INTRO)
    desktop.park_pointer()
    program.wait_for_steady_look(intro).save(output / "intro.png")
    desktop.close_by_its_box(intro)
    assert program.exit_code(within=30) == 0
