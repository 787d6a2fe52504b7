"""The filled questionnaires that the walks through the program use, each with the result that
the score rule gives it, and the check of the result window against its reference picture."""

from dataclasses import dataclass, field

from desktop import SHOW, same_pixels, wait_until
from PIL import Image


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

# The sheet the README's pictures show, and the walks over AT-SPI fill in: Elo 1500 gives 750, the
# eight unticked "pays when not ticked" statements 260, ticks on 1, 19 and 20 add 500 + 35 + 35
# and the colour bonus 50.
README_SHEET = Sheet("readme", "Deep Lousy 1.0", "1500", [1, 19, 20],
                     "Deep Lousy 1.0 scored 1630 Quib Points!", "An impressive ranking, for sure!",
                     "Whoohoo!")


def check_result_reads(sheet, references, update_references, shown_path, take, take_steady=None):
    """The result window, as take() photographs it, shows what its reference picture shows: a
    person looked at each reference when it was made (--update-references, from take_steady() where
    given) and saw the sheet's sentence, verdict and button. What it showed last is left at
    shown_path."""
    reference_path = references / f"result-{sheet.name}.png"
    if update_references:
        references.mkdir(exist_ok=True)
        (take_steady or take)().save(reference_path)
        print(f"{reference_path.name}: check that it reads {sheet.sentence!r}, "
              f"{sheet.verdict!r} and {sheet.button!r}")
        return
    reference = Image.open(reference_path).convert("RGB")
    shown = [None]

    def looks_right():
        shown[0] = take()
        return same_pixels(shown[0], reference)

    try:
        wait_until(looks_right, "the result to look like its reference", timeout=SHOW)
    finally:
        shown[0].save(shown_path)
    assert same_pixels(shown[0], reference), (
        f"the result differs from {reference_path}, which reads {sheet.sentence!r}, "
        f"{sheet.verdict!r} and {sheet.button!r}; it showed {shown_path}"
    )
