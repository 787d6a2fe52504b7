#!/usr/bin/python3
"""Uses the real program as a blind user and as a keyboard-only user would, one scenario a run.

The screen reader's side is AT-SPI, on a D-Bus session that the script starts for itself.
"""

import sys
from pathlib import Path

from a11y_session import (
    DONE_BUTTON,
    ELO_EDIT,
    ELO_LABEL,
    FIRST_FRAME,
    FIRST_FRAME_BOXES,
    HEADING,
    INTRO,
    INTRO_BUTTON,
    INTRO_TEXTS,
    NAME_EDIT,
    NAME_LABEL,
    QUESTIONNAIRE,
    RESULT,
    SECOND_FRAME,
    SECOND_FRAME_BOXES,
    STATEMENTS,
    Atspi,
    Session,
    descendants,
    describe,
    has_state,
    require,
    run_privately,
    run_scenario,
    scenario_arguments,
    spoken,
    text_of,
)


def questionnaire_as_read():
    """The questionnaire as a screen reader reads it: every control by its name, in order."""
    return (
        [("label", NAME_LABEL), ("label", ELO_LABEL), ("text", NAME_EDIT), ("text", ELO_EDIT)]
        + [("panel", FIRST_FRAME)]
        + [("check box", STATEMENTS[n]) for n in FIRST_FRAME_BOXES]
        + [("panel", SECOND_FRAME)]
        + [("check box", STATEMENTS[n]) for n in SECOND_FRAME_BOXES]
        + [("push button", DONE_BUTTON)]
    )


def result_as_read(sentence, verdict, caption):
    return [("label", HEADING), ("label", sentence), ("label", verdict), ("push button", caption)]


def ticked_statements(questionnaire):
    boxes = [a for a in descendants(questionnaire) if a.get_role_name() == "check box"]
    names = {a.get_name() for a in boxes if has_state(a, Atspi.StateType.CHECKED)}
    return sorted(n for n, statement in STATEMENTS.items() if statement in names)


def require_labelled_by(edit, label_text):
    labels = [
        relation.get_target(k).get_name()
        for relation in edit.get_relation_set()
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY
        for k in range(relation.get_n_targets())
    ]
    require(labels == [label_text], f"{edit.get_name()!r} is labelled by {labels}")


def a_screen_reader_user_answers_the_questionnaire(session):
    # Elo 1500 gives 750; the eight unticked "pays when not ticked" statements 260; ticks on
    # 1, 19 and 20 add 500 + 35 + 35 and the colour bonus 50: 1630.
    name, elo, ticked = "Deep Lousy 1.0", "1500", [1, 19, 20]
    sentence = "Deep Lousy 1.0 scored 1630 Quib Points!"
    verdict, caption = "An impressive ranking, for sure!", "Whoohoo!"

    session.start()
    intro = session.window(INTRO)
    session.expect_spoken(
        intro, [("label", text) for text in INTRO_TEXTS] + [("push button", INTRO_BUTTON)]
    )
    session.act(session.find(intro, "push button", INTRO_BUTTON), "Press")

    questionnaire = session.window(QUESTIONNAIRE)
    session.expect_spoken(questionnaire, questionnaire_as_read())
    for edit_name, label_text, typed in ((NAME_EDIT, NAME_LABEL, name), (ELO_EDIT, ELO_LABEL, elo)):
        edit = session.find(questionnaire, "text", edit_name)
        require_labelled_by(edit, label_text)
        session.set_text(edit, typed)
    for number in ticked:
        session.tick(questionnaire, number)
    require(
        ticked_statements(questionnaire) == ticked,
        f"ticked are {ticked_statements(questionnaire)}, not {ticked}",
    )
    session.act(session.find(questionnaire, "push button", DONE_BUTTON), "Press")

    result = session.window(RESULT)
    session.expect_spoken(result, result_as_read(sentence, verdict, caption))
    print(f"A screen reader reads {RESULT!r}:\n{describe(spoken(result))}")
    # The result's texts change after the window has appeared; a screen reader hears of it.
    session.poll(
        lambda: {("label", sentence), ("label", verdict)} <= set(session.renamed),
        "the sentence and the verdict to be announced as renamed",
    )
    session.act(session.find(result, "push button", caption), "Press")
    session.expect_exit(0)


def a_keyboard_user_goes_from_the_intro_to_the_end(session):
    # Elo 2999 gives 0; of the eight "pays when not ticked" statements 6, 11, 12 and 13 stay
    # unticked, 70; ticks on 4 and 28 add 100 + 15 and the clone bonus (4 and 5) 50: 235.
    name, elo, ticked = "Tabby 2.0", "2999", [3, 4, 5, 10, 28, 29]
    sentence = "Tabby 2.0 scored 235 Quib Points!"
    verdict = "With some efforts you could climb up the Quib chart!"
    caption = "That sucks! :("

    session.start()
    session.window(INTRO)
    intro = session.give_focus(INTRO)
    session.expect_focus(intro, "push button", INTRO_BUTTON)
    session.key("space")

    session.window(QUESTIONNAIRE)
    questionnaire = session.give_focus(QUESTIONNAIRE)
    session.expect_focus(questionnaire, "text", NAME_EDIT)
    session.type_text(name)
    edit = session.find(questionnaire, "text", NAME_EDIT)
    session.poll(lambda: text_of(edit) == name, f"the name edit to hold {name!r}")
    # Tab walks every control once, in the order the window shows them.
    tab_order = (
        [("text", ELO_EDIT, None)]
        + [("check box", STATEMENTS[n], n) for n in FIRST_FRAME_BOXES + SECOND_FRAME_BOXES]
        + [("push button", DONE_BUTTON, None)]
    )
    for role, control, number in tab_order:
        session.key("Tab")
        session.expect_focus(questionnaire, role, control)
        if control == ELO_EDIT:
            session.type_text(elo)
            edit = session.find(questionnaire, "text", ELO_EDIT)
            session.poll(lambda: text_of(edit) == elo, f"the Elo edit to hold {elo!r}")
        if number in ticked:
            box = session.find(questionnaire, role, control)
            session.key("space")
            session.poll(lambda: has_state(box, Atspi.StateType.CHECKED), f"box {number} ticked")
    require(
        ticked_statements(questionnaire) == ticked,
        f"ticked are {ticked_statements(questionnaire)}, not {ticked}",
    )
    session.key("space")

    session.window(RESULT)
    result = session.give_focus(RESULT)
    session.expect_focus(result, "push button", caption)
    session.expect_spoken(result, result_as_read(sentence, verdict, caption))
    print(f"After the keyboard walk, {RESULT!r} reads:\n{describe(spoken(result))}")
    session.key("space")
    session.expect_exit(0)


SCENARIOS = {
    "a_screen_reader_user_answers_the_questionnaire": (
        a_screen_reader_user_answers_the_questionnaire
    ),
    "a_keyboard_user_goes_from_the_intro_to_the_end": (
        a_keyboard_user_goes_from_the_intro_to_the_end
    ),
}


def main():
    args = scenario_arguments(__doc__, SCENARIOS, "folder for the program's logs")
    outside = run_privately()
    if outside is not None:
        return outside

    logs = Path(args.output) / "logs"
    logs.mkdir(parents=True, exist_ok=True)
    session = Session(args.program, logs, args.scenario)
    return run_scenario(SCENARIOS[args.scenario], session)


if __name__ == "__main__":
    sys.exit(main())
