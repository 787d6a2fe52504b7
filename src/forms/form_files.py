"""What the windows' sources say of them, read one way for the web page's build (make_page.py)
and for the tests (tests/layout.py): a control's geometry as its form (unitN.ui) places it, and the
face the program draws every window in, as start-up (startup.cpp) sets it."""

import re
from pathlib import Path

FOLDER = Path(__file__).resolve().parent
# start-up's one call that sets the face: the families, then the size in pixels
SET_FACE = re.compile(r"SetFace\(\{([^}]*)\},\s*(\d+)\)")
FAMILY = re.compile(r'QStringLiteral\("([^"]+)"\)')


def geometry(widget):
    """The widget's (left, top, width, height) in its parent's client coordinates."""
    rect = widget.find("./property[@name='geometry']/rect")
    return tuple(int(rect.find(side).text) for side in ("x", "y", "width", "height"))


def program_face(folder=FOLDER):
    """The program's face: its families, the first preferred, and its size in pixels."""
    source = (folder / "startup.cpp").read_text("utf-8")
    calls = SET_FACE.findall(source)
    if len(calls) != 1:
        raise SystemExit(f"{folder / 'startup.cpp'}: no single SetFace({{families}}, pixels)")
    families, pixels = calls[0]
    return FAMILY.findall(families), int(pixels)
