"""The program's three windows as designed, which the tests find and work them by: their titles,
their client sizes, and one record for each control the tests use.

A control's rectangle, (left, top, width, height) in its window's client coordinates, is read from
the window's form in src/forms, which places the controls; its name, the caption it shows or the
name a screen reader reads for it, is what the tests expect of it and is written here (a check box's
statement in statements.json, which the C++ tests read too)."""

import json
import sys
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass
from pathlib import Path

INTRO = "Flumtrax v0.3"
QUESTIONNAIRE = "Lousy but vital informations"
RESULT = "Quib Points computed..."
CLIENT_SIZES = {INTRO: (434, 114), QUESTIONNAIRE: (376, 606), RESULT: (326, 122)}

FORMS = Path(__file__).resolve().parent.parent / "src" / "forms"
FORM_OF = {INTRO: "unit1.ui", QUESTIONNAIRE: "unit2.ui", RESULT: "unit3.ui"}

# the forms' own reader, beside them, which the web page's build reads them with too
sys.path.insert(0, str(FORMS))
from form_files import geometry


def designed_rectangles(title):
    """Each control of the window by its name -> its rectangle in the window's client coordinates.

    A control inside a frame stands in the frame's client area, which stands in the frame: its
    place in the window is the sum of theirs."""
    window = ElementTree.parse(FORMS / FORM_OF[title]).getroot().find("widget")
    rectangles = {}

    def place(parent, origin):
        for widget in parent.findall("widget"):
            left, top, width, height = geometry(widget)
            at = (origin[0] + left, origin[1] + top)
            rectangles[widget.get("name")] = (*at, width, height)
            place(widget, at)

    place(window, (0, 0))
    return rectangles


_RECTANGLES = {title: designed_rectangles(title) for title in FORM_OF}


@dataclass(frozen=True)
class Control:
    """A control of a window: where it stands, and what a screen reader reads for it (its caption,
    where it shows one; None where the program words it)."""

    rectangle: tuple
    name: str

    @property
    def centre(self):
        return centre(self.rectangle)


def control(title, object_name, name):
    return Control(_RECTANGLES[title][object_name], name)


INTRO_LABELS = [
    control(INTRO, "Label1",
            "This Calculator has been designed with great Scientific Lousyness in mind."),
    control(INTRO, "Label2",
            "If anyway for some reason any smart output would be produced we appologize "),
    control(INTRO, "Label3", "in advance and beg you to forgive our lousyness at programming."),
]
INTRO_BUTTON = control(INTRO, "Button1", "Just start already!")

NAME_LABEL = control(QUESTIONNAIRE, "Label1", "Engine Name (incl. version #) : ")
ELO_LABEL = control(QUESTIONNAIRE, "Label2", "Engine's Elo (don't be cocky!) :")
NAME_EDIT = control(QUESTIONNAIRE, "Edit1", "Engine Name (incl. version #)")
ELO_EDIT = control(QUESTIONNAIRE, "Edit2", "Engine's Elo (don't be cocky!)")
FIRST_FRAME = control(QUESTIONNAIRE, "RadioGroup1", "Now check these boxes if your engine :")
SECOND_FRAME = control(QUESTIONNAIRE, "RadioGroup2",
                       "Last but not least, does your program supports :")
DONE_BUTTON = control(QUESTIONNAIRE, "Button1", "Done! lousy me, now!")

HEADING = control(RESULT, "Label1", "Congratulations!")
# The program words the result's button after the score.
RESULT_BUTTON = control(RESULT, "Button1", None)
# Rows of the result's three labels, top to bottom: the heading, the sentence and the verdict.
RESULT_LABEL_ROWS = {
    name: (top, top + height)
    for name, (_, top, _, height) in _RECTANGLES[RESULT].items()
    if name.startswith("Label")
}

# The check boxes in the order that Tab visits them: the first frame's, then the second's.
FIRST_FRAME_BOXES = list(range(1, 10)) + list(range(14, 29))
SECOND_FRAME_BOXES = [10, 11, 12, 13, 29]

# Check box number -> the statement it shows.
_STATEMENTS = {
    row["number"]: row["text"]
    for row in json.loads((Path(__file__).resolve().parent / "statements.json").read_text("utf-8"))
}
# Check box number -> the box: its row and its statement.
CHECK_BOXES = {
    number: control(QUESTIONNAIRE, f"CheckBox{number}", statement)
    for number, statement in _STATEMENTS.items()
}

# A check box's tick box stands at the left of its row, this wide and as high as the row.
TICK_BOX_WIDTH = 14


def tick_box(number):
    """CheckBox<number>'s tick box, which a user clicks to tick the box."""
    left, top, _, height = CHECK_BOXES[number].rectangle
    return (left, top, TICK_BOX_WIDTH, height)


def centre(rectangle):
    left, top, width, height = rectangle
    return left + width // 2, top + height // 2
