"""The real program on a desktop of its own, driven as a user would; see by_hand.py."""

from desktop import WINDOW_MANAGERS, differing_rows, ink_columns, under
from layout import (
    CHECK_BOXES,
    DONE_BUTTON,
    ELO_EDIT,
    INTRO_BUTTON,
    NAME_EDIT,
    QUESTIONNAIRE,
    RESULT,
    RESULT_LABEL_ROWS,
)

# Each of these also runs under openbox, a window manager that frames and closes the windows;
# the ways to close a window, under each window manager.
WITH_AND_WITHOUT_A_WINDOW_MANAGER = under([None, "openbox"])
UNDER_EACH_WINDOW_MANAGER = under([None, *WINDOW_MANAGERS])


def background_of(image):
    return image.getpixel((image.width - 2, image.height - 2))


def require_labels_centred(image, labels=("Label1", "Label2", "Label3"), tolerance=4):
    """Each label's ink is as far from the left edge as from the right one, give or take."""
    background = background_of(image)
    for label in labels:
        ink = ink_columns(image, *RESULT_LABEL_ROWS[label], background)
        assert ink is not None, f"the result's {label} shows nothing"
        left_margin, right_margin = ink[0], image.width - 1 - ink[1]
        assert abs(left_margin - right_margin) <= tolerance, (
            f"the result's {label} is not centred: its ink spans columns {ink[0]}..{ink[1]}"
            f" of {image.width}"
        )


@WITH_AND_WITHOUT_A_WINDOW_MANAGER
def test_a_user_walks_through_all_three_windows(user, desktop):
    # Ticks of both kinds and both bonuses. Totals are checked where the result is read as text
    # (tests/a11y) and by the score's own tests (tests/core); here, that the walk ends in a result
    # whose labels are centred.
    suffix = f"-{desktop.window_manager_name}" if desktop.window_manager else ""
    result = user.answer(
        "Pätzer 0.9 ♞",
        "2500",
        [1, 4, 5, 19, 20, 10, 29],
        intro_png=f"intro{suffix}.png",
        questionnaire_png=f"questionnaire{suffix}.png",
    )
    image = user.screenshot(result, f"result{suffix}.png")
    require_labels_centred(image)
    user.dismiss_result(result)


def test_same_total_shows_the_same_result_and_another_total_another(user):
    def result_of(elo, ticked):
        result = user.answer("Twin", elo, ticked)
        image = user.painted(result)
        user.dismiss_result(result)
        return image

    # The same total by two routes, an Elo and ticks of both kinds or no Elo and four ticks, so the
    # two pictures agree only if both routes score alike; two Elo points more give another total.
    first = result_of("2500", [1, 4, 5, 19, 20, 10, 29])
    second = result_of("", [6, 10, 11, 12])
    third = result_of("2502", [1, 4, 5, 19, 20, 10, 29])
    assert first.tobytes() == second.tobytes(), (
        f"the same total shows differently in rows {differing_rows(first, second)}"
    )
    rows = differing_rows(first, third)
    label2 = RESULT_LABEL_ROWS["Label2"]
    assert rows, "two totals show the same result window"
    assert all(
        label2[0] <= row < label2[1] for row in rows
    ), f"two totals differ outside the sentence, in rows {rows}"


@UNDER_EACH_WINDOW_MANAGER
def test_closing_the_intro_ends_the_program_without_another_window(user, desktop):
    intro = user.open_intro()
    user.close_by_its_box(intro)
    assert user.windows_shown() == {intro}, "closing the intro showed another window before the end"


@UNDER_EACH_WINDOW_MANAGER
def test_closing_the_questionnaire_ends_the_program(user, desktop):
    intro = user.open_intro()
    user.click(intro, INTRO_BUTTON.rectangle)
    questionnaire = user.wait_for_window(QUESTIONNAIRE)
    user.close_by_its_box(questionnaire)
    assert user.windows_shown() == {
        intro,
        questionnaire,
    }, "closing the questionnaire showed another window"


@UNDER_EACH_WINDOW_MANAGER
def test_closing_the_result_ends_the_program(user, desktop):
    result = user.answer("", "", [])
    user.painted(result)
    user.close_by_its_box(result)


def test_long_and_odd_input_still_gives_a_result(user, desktop):
    # Typed: letters outside ASCII and outside the BMP; pasted: thousands of characters with
    # tabs, right-to-left text, combining marks, zero-width characters and emoji.
    typed = "Ünïcødé ♞ 🐌 "
    piece = "tab\there, עברית, e\u0301\u0301, zero\u200bwidth, 🤖🧠 — "
    pasted = (piece * (5000 // len(piece) + 1))[:5000]
    elo = "9" * 300 + "\t$%&🐌"
    _, questionnaire = user.open_questionnaire()
    user.click(questionnaire, NAME_EDIT.rectangle)
    desktop.type_text(typed)
    user.paste(pasted)
    user.click(questionnaire, ELO_EDIT.rectangle)
    user.paste(elo)
    for number in CHECK_BOXES:
        user.tick(questionnaire, number)
    name = user.edit_text(questionnaire, NAME_EDIT.rectangle)
    assert (
        name == typed + pasted
    ), f"Edit1 holds {len(name)} characters, not what was entered: {name[:40]!r}..."
    assert (
        user.edit_text(questionnaire, ELO_EDIT.rectangle) == elo
    ), "Edit2 does not hold the pasted Elo"
    user.screenshot(questionnaire, "questionnaire-odd-input.png")
    user.click(questionnaire, DONE_BUTTON.rectangle)
    result = user.wait_for_window(RESULT)
    image = user.screenshot(result, "result-odd-input.png")
    ink = ink_columns(image, *RESULT_LABEL_ROWS["Label2"], background_of(image))
    assert (
        ink is not None and ink[0] <= 2 and ink[1] >= image.width - 3
    ), f"the long sentence should run past both edges, its ink spans {ink}"
    require_labels_centred(image, labels=("Label1", "Label3"))
    user.dismiss_result(result)
