"""The real program used as a blind user and as a keyboard-only user would: read and driven over
AT-SPI, on the accessibility bus of a desktop of its own; see screen_reader.py."""

import pytest
from screen_reader import Atspi, Role, descendants, describe, has_state, spoken, text_of

from layout import (
    CHECK_BOXES,
    DONE_BUTTON,
    ELO_EDIT,
    ELO_LABEL,
    FIRST_FRAME,
    FIRST_FRAME_BOXES,
    HEADING,
    INTRO,
    INTRO_BUTTON,
    INTRO_LABELS,
    NAME_EDIT,
    NAME_LABEL,
    QUESTIONNAIRE,
    RESULT,
    SECOND_FRAME,
    SECOND_FRAME_BOXES,
)
from sheets import README_SHEET

# AT-SPI connects to one accessibility bus for the life of a process, and each test has its own.
pytestmark = pytest.mark.forked

def questionnaire_as_read():
    """The questionnaire as a screen reader reads it: every control by its name, in order."""
    return (
        [(Role.LABEL, NAME_LABEL.name), (Role.LABEL, ELO_LABEL.name)]
        + [(Role.TEXT, NAME_EDIT.name), (Role.TEXT, ELO_EDIT.name)]
        + [(Role.PANEL, FIRST_FRAME.name)]
        + [(Role.CHECK_BOX, CHECK_BOXES[n].name) for n in FIRST_FRAME_BOXES]
        + [(Role.PANEL, SECOND_FRAME.name)]
        + [(Role.CHECK_BOX, CHECK_BOXES[n].name) for n in SECOND_FRAME_BOXES]
        + [(Role.PUSH_BUTTON, DONE_BUTTON.name)]
    )


def result_as_read(sentence, verdict, caption):
    labels = [(Role.LABEL, text) for text in (HEADING.name, sentence, verdict)]
    return labels + [(Role.PUSH_BUTTON, caption)]


def ticked_statements(questionnaire):
    boxes = [a for a in descendants(questionnaire) if a.get_role() == Role.CHECK_BOX]
    names = {a.get_name() for a in boxes if has_state(a, Atspi.StateType.CHECKED)}
    return sorted(n for n, box in CHECK_BOXES.items() if box.name in names)


def require_labelled_by(edit, label_text):
    labels = [
        relation.get_target(k).get_name()
        for relation in edit.get_relation_set()
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY
        for k in range(relation.get_n_targets())
    ]
    assert labels == [label_text], f"{edit.get_name()!r} is labelled by {labels}"


def require_announced_as_a_window(window):
    role = window.get_role()
    name = window.get_name()
    assert role == Role.FRAME, f"{name!r} is announced as a {role.value_nick}, not as a window"


def test_a_screen_reader_user_answers_the_questionnaire(reader):
    sheet = README_SHEET
    name, elo, ticked = sheet.engine_name, sheet.elo, sheet.ticked
    sentence, verdict, caption = sheet.sentence, sheet.verdict, sheet.button

    reader.start()
    intro = reader.window(INTRO)
    require_announced_as_a_window(intro)
    reader.expect_spoken(
        intro,
        [(Role.LABEL, label.name) for label in INTRO_LABELS]
        + [(Role.PUSH_BUTTON, INTRO_BUTTON.name)],
    )
    reader.act(reader.find(intro, Role.PUSH_BUTTON, INTRO_BUTTON.name), "Press")

    questionnaire = reader.window(QUESTIONNAIRE)
    require_announced_as_a_window(questionnaire)
    reader.expect_spoken(questionnaire, questionnaire_as_read())
    for control, label, typed in ((NAME_EDIT, NAME_LABEL, name), (ELO_EDIT, ELO_LABEL, elo)):
        edit = reader.find(questionnaire, Role.TEXT, control.name)
        require_labelled_by(edit, label.name)
        reader.set_text(edit, typed)
    for number in ticked:
        reader.tick(questionnaire, number)
    assert (
        ticked_statements(questionnaire) == ticked
    ), f"ticked are {ticked_statements(questionnaire)}, not {ticked}"
    reader.act(reader.find(questionnaire, Role.PUSH_BUTTON, DONE_BUTTON.name), "Press")

    result = reader.window(RESULT)
    require_announced_as_a_window(result)
    reader.expect_spoken(result, result_as_read(sentence, verdict, caption))
    print(f"A screen reader reads {RESULT!r}:\n{describe(spoken(result))}")
    # The result's texts change after the window has appeared; a screen reader hears of it.
    reader.poll(
        lambda: {(Role.LABEL, sentence), (Role.LABEL, verdict)} <= set(reader.renamed),
        "the sentence and the verdict to be announced as renamed",
    )
    reader.act(reader.find(result, Role.PUSH_BUTTON, caption), "Press")
    reader.program.expect_exit(0)


def test_a_keyboard_user_goes_from_the_intro_to_the_end(reader, desktop):
    # Elo 2999 gives 0; of the eight "pays when not ticked" statements 6, 11, 12 and 13 stay
    # unticked, 70; ticks on 4 and 28 add 100 + 15 and the clone bonus (4 and 5) 50: 235.
    name, elo, ticked = "Tabby 2.0", "2999", [3, 4, 5, 10, 28, 29]
    sentence = "Tabby 2.0 scored 235 Quib Points!"
    verdict = "With some efforts you could climb up the Quib chart!"
    caption = "That sucks! :("

    reader.start()
    reader.window(INTRO)
    intro = reader.give_focus(INTRO)
    reader.expect_focus(intro, Role.PUSH_BUTTON, INTRO_BUTTON.name)
    reader.key("space")

    reader.window(QUESTIONNAIRE)
    questionnaire = reader.give_focus(QUESTIONNAIRE)
    reader.expect_focus(questionnaire, Role.TEXT, NAME_EDIT.name)
    desktop.type_text(name)
    edit = reader.find(questionnaire, Role.TEXT, NAME_EDIT.name)
    reader.poll(lambda: text_of(edit) == name, f"the name edit to hold {name!r}")
    # Tab walks every control once, in the order the window shows them.
    tab_order = (
        [(Role.TEXT, ELO_EDIT.name, None)]
        + [(Role.CHECK_BOX, CHECK_BOXES[n].name, n) for n in FIRST_FRAME_BOXES + SECOND_FRAME_BOXES]
        + [(Role.PUSH_BUTTON, DONE_BUTTON.name, None)]
    )
    for role, control, number in tab_order:
        reader.key("Tab")
        reader.expect_focus(questionnaire, role, control)
        if control == ELO_EDIT.name:
            desktop.type_text(elo)
            edit = reader.find(questionnaire, Role.TEXT, ELO_EDIT.name)
            reader.poll(lambda: text_of(edit) == elo, f"the Elo edit to hold {elo!r}")
        if number in ticked:
            box = reader.find(questionnaire, role, control)
            reader.key("space")
            reader.poll(lambda: has_state(box, Atspi.StateType.CHECKED), f"box {number} ticked")
    assert (
        ticked_statements(questionnaire) == ticked
    ), f"ticked are {ticked_statements(questionnaire)}, not {ticked}"
    reader.key("space")

    reader.window(RESULT)
    result = reader.give_focus(RESULT)
    reader.expect_focus(result, Role.PUSH_BUTTON, caption)
    reader.expect_spoken(result, result_as_read(sentence, verdict, caption))
    print(f"After the keyboard walk, {RESULT!r} reads:\n{describe(spoken(result))}")
    reader.key("space")
    reader.program.expect_exit(0)
