"""The program's three windows as designed, which the tests find and work them by: their titles,
their client sizes and where their controls stand, as (left, top, width, height) in client
coordinates."""

INTRO = "Flumtrax v0.3"
QUESTIONNAIRE = "Lousy but vital informations"
RESULT = "Quib Points computed..."
CLIENT_SIZES = {INTRO: (434, 114), QUESTIONNAIRE: (376, 606), RESULT: (326, 122)}

INTRO_BUTTON = (152, 80, 123, 25)
EDIT1 = (200, 8, 168, 23)
EDIT2 = (200, 36, 168, 23)
DONE_BUTTON = (112, 568, 160, 25)
RESULT_BUTTON = (112, 88, 99, 25)
# Rows of the result's three labels: the heading, the sentence and the verdict.
RESULT_LABEL_ROWS = {"Label1": (8, 33), "Label2": (40, 56), "Label3": (64, 80)}


# The check boxes in the order that Tab visits them: the first frame's, then the second's.
FIRST_FRAME_BOXES = list(range(1, 10)) + list(range(14, 29))
SECOND_FRAME_BOXES = [10, 11, 12, 13, 29]


def check_box_rectangles():
    """Check box number -> its rectangle in the questionnaire's client coordinates."""
    boxes = {}
    # Each frame's client area starts 2 pixels right of and 16 below the frame's corner.
    first_frame = (8 + 2, 72 + 16)
    first_tops = [6, 20, 34, 48, 62, 76] + [90 + 15 * k for k in range(18)]
    for number, top in zip(FIRST_FRAME_BOXES, first_tops):
        height = 14 if top < 90 else 15
        boxes[number] = (first_frame[0] + 6, first_frame[1] + top, 344, height)
    second_frame = (7 + 2, 456 + 16)
    for number, top in zip(SECOND_FRAME_BOXES, [6, 20, 35, 50, 65]):
        height = 14 if top == 6 else 15
        boxes[number] = (second_frame[0] + 6, second_frame[1] + top, 345, height)
    return boxes


CHECK_BOXES = check_box_rectangles()


def centre(rectangle):
    left, top, width, height = rectangle
    return left + width // 2, top + height // 2
