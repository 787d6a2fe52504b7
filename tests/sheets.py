"""The filled questionnaires that the walks through the program use, each with the result that
the score rule gives it, and where a user clicks to tick a statement's box."""

from dataclasses import dataclass, field

from layout import CHECK_BOXES, centre

# The middle of a check box's tick box, from the left of its row.
TICK_BOX_MIDDLE = 7


def check_box(number):
    """CheckBox<number>'s row, and where a user clicks to tick it: its tick box."""
    row = CHECK_BOXES[number]
    return row, (row[0] + TICK_BOX_MIDDLE, centre(row)[1])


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
