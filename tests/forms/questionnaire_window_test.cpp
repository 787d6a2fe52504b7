/*
 * Tests the questionnaire from its layout to the result it leads to. Most behaviour tests open it
 * through the intro's button, enter text and ticks as a user would, press Button1 and read the
 * outcome from the labels of Form3. Box numbers start at 1 and link a check box named CheckBoxN to
 * statement N of the expected table. Scores are compared as finished sentences, so they cover both
 * the sum and its wording. A TTestProgram has to exist before a helper is called, because the
 * helpers reach the windows through the global forms.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>
#include <utility>

#include "expected/statements.h"
#include "questionnaire_design.h"
#include "testapp.h"

namespace {

// Taken from the expected table, so the loops over 1 to kBoxes follow it when statements are added
// or removed.
constexpr int kBoxes = static_cast<int>(expected::Statements.size());

QCheckBox* Box(int number) {
    return Control<QCheckBox>(Form2, QStringLiteral("CheckBox%1").arg(number));
}

// Collects the numbers in rising order, whatever order the boxes were clicked in. Lists compared
// with the result must therefore be written in rising order too.
QList<int> TickedBoxes() {
    QList<int> ticked;
    for (int number = 1; number <= kBoxes; ++number) {
        if (Box(number)->isChecked()) ticked.append(number);
    }
    return ticked;
}

// Brings the questionnaire up the way a user gets there: through the intro's button.
void OpenQuestionnaire() {
    // The intro has to be on screen first; its button then shows the questionnaire and hides the
    // intro, which leaves Form2 as the one visible window.
    Form1->show();
    QTest::mouseClick(Control<QPushButton>(Form1, QStringLiteral("Button1")), Qt::LeftButton);
}

}  // namespace

class TQuestionnaireWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theQuestionnaireHasItsDesignedResizableSize() {
        TTestProgram program;
        const TWindowDesign design = QuestionnaireDesign();
        CheckResizableWindow(Form2, design.Title, design.Size);
    }

    void eachControlOnTheWindowStandsWhereItWasDesigned_data() {
        AddDesignRows(QuestionnaireDesign().Controls);
    }

    void eachControlOnTheWindowStandsWhereItWasDesigned() {
        TTestProgram program;
        CheckDesignedControl(Form2);
        // A failed check inside the helper returns from the helper alone, so this test has to ask
        // for the failure and stop by itself.
        if (QTest::currentTestFailed()) return;
        // Fetched again because the helper's own copy of the row is local to it.
        QFETCH(TDesignedControl, designed);
        auto* control = Control<QWidget>(Form2, designed.Name);
        // The cast gives null for other kinds of control, so each row gets just the checks that
        // suit its class. The limit is the length of the longest name used in
        // anyTextInTheEditsGivesAResult.
        if (auto* edit = qobject_cast<QLineEdit*>(control)) QCOMPARE(edit->maxLength(), 32767);
        if (auto* frame = qobject_cast<QGroupBox*>(control)) QVERIFY(!frame->isCheckable());
    }

    void eachBoxShowsItsStatementUntickedInItsRow_data() { AddBoxRows(); }

    void eachBoxShowsItsStatementUntickedInItsRow() {
        TTestProgram program;
        CheckDesignedBox();
    }

    void tabGoesThroughTheEditsTheBoxesInFrameOrderAndTheButton() {
        TTestProgram program;
        QStringList names = {QStringLiteral("Edit1"), QStringLiteral("Edit2")};
        // Frame order is not number order: the first frame holds 1 to 9 and 14 to 28, the second
        // 10 to 13 and 29. Tab therefore goes from box 9 to box 14, and reaches box 10 after box
        // 28.
        for (const int number : kFirstFrameBoxes + kSecondFrameBoxes) {
            names.append(QStringLiteral("CheckBox%1").arg(number));
        }
        names.append(QStringLiteral("Button1"));
        QCOMPARE(TabOrder(Form2), Controls(Form2, names));
    }

    void theNameEditHasTheFocusWhenShown() {
        TTestProgram program;
        OpenQuestionnaire();
        // This focus is the window's own and is set without activation. The application-wide focus
        // below follows once the window is active.
        QCOMPARE(Form2->focusWidget(), Control<QWidget>(Form2, QStringLiteral("Edit1")));
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QCOMPARE(QApplication::focusWidget(), Control<QWidget>(Form2, QStringLiteral("Edit1")));
    }

    void enterInAnEditDoesNotPressTheButton() {
        TTestProgram program;
        OpenQuestionnaire();
        auto* button = Control<QPushButton>(Form2, QStringLiteral("Button1"));
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        // Return and the keypad's Enter are separate keys, so both are tried in both edits. Had
        // either pressed the button, the result window would have replaced the questionnaire in
        // the list below.
        for (const char* name : {"Edit1", "Edit2"}) {
            auto* edit = Control<QLineEdit>(Form2, QString::fromLatin1(name));
            QTest::keyClicks(edit, QStringLiteral("2500"));
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClick(edit, Qt::Key_Enter);
        }
        QCOMPARE(VisibleWindows(), QList<const QWidget*>{Form2});
    }

    void tickingABoxChangesNoOtherBox_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("on its square") << "square";
        QTest::newRow("on its caption") << "caption";
        QTest::newRow("at the far end of its row") << "row end";
    }

    void tickingABoxChangesNoOtherBox() {
        QFETCH(QString, where);
        TTestProgram program;
        OpenQuestionnaire();
        // A box reacts to a click anywhere in its bounds, as a native check box does.
        const auto click = [&where](QCheckBox* box) {
            const QRect square = IndicatorRect(box);
            // The caption point lies 12 pixels past the square's last column, at the same height.
            // The row end lies 2 pixels inside the right edge: in a row 344 wide and 14 high it is
            // the point 342, 7.
            const QPoint at = where == "square" ? square.center()
                              : where == "caption"
                                  ? QPoint(square.right() + 12, square.center().y())
                                  : QPoint(box->width() - 2, box->height() / 2);
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, at);
        };
        for (int number = 1; number <= kBoxes; ++number) {
            click(Box(number));
            QCOMPARE(TickedBoxes(), QList<int>{number});
            // The second click unticks the box, so the next one again starts from a window without
            // ticks and any stray tick shows up at once.
            click(Box(number));
            QCOMPARE(TickedBoxes(), QList<int>{});
        }
        // Ticked together, each keeps its own state: the frames offer no choice of their own.
        for (const int number : {3, 10, 29, 1}) click(Box(number));
        QCOMPARE(TickedBoxes(), (QList<int>{1, 3, 10, 29}));
    }

    void eachStatementAloneMovesTheTotalByItsOwnPoints_data() {
        QTest::addColumn<int>("number");
        for (int number = 1; number <= kBoxes; ++number) {
            QTest::addRow("CheckBox%d", number) << number;
        }
    }

    void eachStatementAloneMovesTheTotalByItsOwnPoints() {
        QFETCH(int, number);
        TTestProgram program;
        OpenQuestionnaire();
        ClickIndicator(Box(number));
        QTest::mouseClick(Control<QPushButton>(Form2, QStringLiteral("Button1")), Qt::LeftButton);
        // Nothing else entered: an Elo of 0 gives 1000 and the unticked statements 260.
        const expected::TStatement& statement = expected::Statement(number);
        // The 260 already contains this statement's points for being unticked, so they come out
        // before the ticked points go in. Were they 10 and 50, the total would be 1260 + 50 - 10 =
        // 1300.
        const int total = 1260 + statement.PointsTicked - statement.PointsNotTicked;
        QCOMPARE(Control<QLabel>(Form3, QStringLiteral("Label2"))->text(),
                 QStringLiteral("Your engine scored %1 Quib Points!").arg(total));
    }

    // The cursor is expected right behind the inserted text. Pasting into "Deep 2" at position 5
    // inserts the six characters of "Lousy ", blank included, so the cursor ends at 5 + 6 = 11,
    // before the 2.
    void pastingKeepsTheFirstLineOfWhatIsPasted_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursorAfter");
        QTest::newRow("a line copied from a terminal") << "" << 0 << "MyEngine 1.0\n"
                                                       << "MyEngine 1.0" << 12;
        QTest::newRow("a Windows line end") << "" << 0 << "2500\r\n"
                                            << "2500" << 4;
        QTest::newRow("an old Mac line end") << "" << 0 << "2500\r"
                                             << "2500" << 4;
        QTest::newRow("a Unicode line separator")
            << "" << 0 << QString::fromUtf8("a\u2028b") << "a" << 1;
        QTest::newRow("several lines into the middle keep what follows the cursor")
            << "Deep 2" << 5 << "Lousy \nsecond\nthird"
            << "Deep Lousy 2" << 11;
        // Here the first line is the empty one before the break, so neither the text nor the
        // cursor changes, and the line after it is dropped.
        QTest::newRow("what starts with a line break inserts nothing") << "Tabby" << 5 << "\nlost"
                                                                       << "Tabby" << 5;
        QTest::newRow("one line is pasted whole, tabs and all") << "" << 0 << "a\tb c"
                                                                << "a\tb c" << 5;
    }

    void pastingKeepsTheFirstLineOfWhatIsPasted() {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(int, cursorAfter);
        TTestProgram program;
        OpenQuestionnaire();
        auto* edit = Control<QLineEdit>(Form2, QStringLiteral("Edit1"));
        TypeText(edit, before);
        // Typing leaves the cursor at the end of the text, so the row's position has to be set
        // after it.
        edit->setCursorPosition(cursor);
        QGuiApplication::clipboard()->setText(pasted);
        // Sent as the platform's paste shortcut, so the text takes the path of a real paste from
        // the clipboard; calling insert() would bypass it.
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), after);
        QCOMPARE(edit->cursorPosition(), cursorAfter);
    }

    void droppingKeepsTheFirstLineOfWhatIsDropped() {
        TTestProgram program;
        OpenQuestionnaire();
        auto* edit = Control<QLineEdit>(Form2, QStringLiteral("Edit2"));
        // The events keep just a pointer to this data, so it has to outlive both of them.
        QMimeData dropped;
        dropped.setText(QStringLiteral("2500\nand more"));
        const QPointF at(edit->width() / 2.0, edit->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton,
                              Qt::NoModifier);
        // Both events go straight to the edit, in the order a real drag delivers them: first the
        // enter, on which the target decides whether it takes the data, then the drop.
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        QCOMPARE(edit->text(), QStringLiteral("2500"));
    }

    void pastedLinesGiveTheResultThatTheFirstLineGives() {
        TTestProgram program;
        OpenQuestionnaire();
        // The pairs hold plain character pointers, so strings of different lengths still form one
        // list type.
        for (const auto& [name, pasted] :
             {std::pair{"Edit1", "MyEngine 1.0\n"}, std::pair{"Edit2", "2500\r\n"}}) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(pasted));
            QTest::keySequence(Control<QLineEdit>(Form2, QString::fromLatin1(name)),
                               QKeySequence::Paste);
        }
        QTest::mouseClick(Control<QPushButton>(Form2, QStringLiteral("Button1")), Qt::LeftButton);
        // 510 is 250 for an Elo of 2500 plus 260 for the unticked statements. Had anything that
        // makes the Elo unreadable stayed behind the digits, it would count as 0 and the total
        // would be 1260.
        QCOMPARE(Control<QLabel>(Form3, QStringLiteral("Label2"))->text(),
                 QStringLiteral("MyEngine 1.0 scored 510 Quib Points!"));
    }

    // Values are streamed in the order of the columns: name, Elo, ticked boxes, sentence, verdict,
    // button caption. The ticked numbers must rise, because they are compared with TickedBoxes().
    void theButtonScoresWhatTheUserEntered_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("elo");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("caption");
        QTest::newRow("nothing entered")
            << ""
            << "" << QList<int>{} << "Your engine scored 1260 Quib Points!"
            << "Now pigs can fly!"
            << "Whoohoo!";
        QTest::newRow("a rated engine, below 1000")
            << "Deep Lousy 1.0"
            << "2500" << QList<int>{} << "Deep Lousy 1.0 scored 510 Quib Points!"
            << "Don't waste your talent with not being sucky!"
            << "That sucks! :(";
        // Two blanks from the name and one from the sentence make three before "scored". Trimming
        // the name anywhere on the way would lose two of them.
        QTest::newRow("a name keeps its trailing blanks")
            << "Lousy  "
            << "2500" << QList<int>{} << "Lousy   scored 510 Quib Points!"
            << "Don't waste your talent with not being sucky!"
            << "That sucks! :(";
        QTest::newRow("a name of one blank is a name")
            << " "
            << "2500" << QList<int>{} << "  scored 510 Quib Points!"
            << "Don't waste your talent with not being sucky!"
            << "That sucks! :(";
        // The blank makes the whole entry unreadable as a number; the digits before it are not
        // used. The total is 1000 + 260 = 1260, as with an empty edit, and not 510.
        QTest::newRow("an Elo with a trailing blank counts as 0")
            << ""
            << "2500 " << QList<int>{} << "Your engine scored 1260 Quib Points!"
            << "Now pigs can fly!"
            << "Whoohoo!";
        QTest::newRow("a name in other scripts")
            << QString::fromUtf8("Är svensk, \xC3\xA9") << "" << QList<int>{}
            << QString::fromUtf8("Är svensk, \xC3\xA9 scored 1260 Quib Points!")
            << "Now pigs can fly!"
            << "Whoohoo!";
        // These eight boxes and the 21 of the highest total share no number and together make up 1
        // to 29, so the two rows tick opposite halves of the questionnaire.
        QTest::newRow("the lowest total, boxes in both frames")
            << "Perfect"
            << "3000" << QList<int>{3, 5, 6, 10, 11, 12, 13, 29} << "Perfect scored 0 Quib Points!"
            << "You engine totally not sucks, dude! :("
            << "That sucks! :(";
        // The four ticks add 800 to the 1260 of an empty questionnaire. That takes the total past
        // 2000 and changes both the verdict and the caption.
        QTest::newRow("a clone and not a clone, 2000 and above")
            << ""
            << "" << QList<int>{1, 2, 4, 5} << "Your engine scored 2060 Quib Points!"
            << "Excellent result, send it to Quib!"
            << "I rule! :D";
        QList<int> everything;
        for (int number = 1; number <= kBoxes; ++number) everything << number;
        QTest::newRow("everything ticked")
            << ""
            << "" << everything << "Your engine scored 2465 Quib Points!"
            << "You're a Grand Master of lousyness!"
            << "I rule! :D";
        QTest::newRow("the highest total")
            << "Worst"
            << "1" << QList<int>{1,  2,  4,  7,  8,  9,  14, 15, 16, 17, 18,
                                 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}
            << "Worst scored 3174 Quib Points!"
            << "Your engine excells att sucking, well done!"
            << "I rule! :D";
    }

    void theButtonScoresWhatTheUserEntered() {
        QFETCH(QString, name);
        QFETCH(QString, elo);
        QFETCH(QList<int>, ticked);
        QFETCH(QString, sentence);
        QFETCH(QString, verdict);
        QFETCH(QString, caption);
        TTestProgram program;
        OpenQuestionnaire();
        TypeText(Control<QLineEdit>(Form2, QStringLiteral("Edit1")), name);
        TypeText(Control<QLineEdit>(Form2, QStringLiteral("Edit2")), elo);
        // Confirms that the edit holds exactly the typed name, blanks included, so that a wrong
        // sentence later points at the scoring and not at the typing.
        QCOMPARE(Control<QLineEdit>(Form2, QStringLiteral("Edit1"))->text(), name);
        for (const int number : ticked) ClickIndicator(Box(number));
        // Makes sure that each click landed before the button is pressed; a missed tick would
        // otherwise show up as a wrong total.
        QCOMPARE(TickedBoxes(), ticked);
        QTest::mouseClick(Control<QPushButton>(Form2, QStringLiteral("Button1")), Qt::LeftButton);

        QCOMPARE(VisibleWindows(), QList<const QWidget*>{Form3});
        QCOMPARE(Control<QLabel>(Form3, QStringLiteral("Label2"))->text(), sentence);
        QCOMPARE(Control<QLabel>(Form3, QStringLiteral("Label3"))->text(), verdict);
        QCOMPARE(Control<QPushButton>(Form3, QStringLiteral("Button1"))->text(), caption);
        // What the user entered stays in the questionnaire.
        QCOMPARE(Control<QLineEdit>(Form2, QStringLiteral("Edit2"))->text(), elo);
        // Read while the questionnaire is hidden: pressing its button does not reset the ticks.
        QCOMPARE(TickedBoxes(), ticked);
        QVERIFY(!program.application.Terminated());
    }

    // Most of these rows expect the verdict of a total of 1260, since their Elo is empty or no
    // readable number. The exception is the hexadecimal one.
    void anyTextInTheEditsGivesAResult_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("elo");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("the longest name an edit holds") << QString(32767, QLatin1Char('W')) << ""
                                                        << "Now pigs can fly!";
        QTest::newRow("tabs, controls and emoji")
            << QString::fromUtf8("\t\x01 \xF0\x9F\x90\xB7 \xE2\x80\x8F\xD7\xA9")
            << QString::fromUtf8("\xF0\x9F\x90\xB7") << "Now pigs can fly!";
        // Three hundred digits fit into the edit but not into an ordinary integer type. The
        // verdict is the one an Elo of 0 gets.
        QTest::newRow("an Elo too large to read")
            << "Big" << QString(300, QLatin1Char('9')) << "Now pigs can fly!";
        QTest::newRow("markup is text") << "<b>Lousy</b> &amp;"
                                        << "<i>2500</i>"
                                        << "Now pigs can fly!";
        QTest::newRow("the smallest Elo") << ""
                                          << "-2147483648"
                                          << "Now pigs can fly!";
        // The dollar sign marks base 16: 9 x 256 + 12 x 16 + 4 = 2500. The verdict is therefore
        // the one that a typed 2500 gets, not that of an unreadable Elo.
        QTest::newRow("a hexadecimal Elo") << ""
                                           << "$9C4"
                                           << "Don't waste your talent with not being sucky!";
    }

    void anyTextInTheEditsGivesAResult() {
        QFETCH(QString, name);
        QFETCH(QString, elo);
        QFETCH(QString, verdict);
        TTestProgram program;
        OpenQuestionnaire();
        // Pasted rather than typed: the same edit, whatever way the text got in.
        Control<QLineEdit>(Form2, QStringLiteral("Edit1"))->insert(name);
        Control<QLineEdit>(Form2, QStringLiteral("Edit2"))->insert(elo);
        QTest::mouseClick(Control<QPushButton>(Form2, QStringLiteral("Button1")), Qt::LeftButton);
        QCOMPARE(VisibleWindows(), QList<const QWidget*>{Form3});
        // Read back from the edit instead of taken from the row, because the sentence is built
        // from what the edit holds, and a line edit can alter or shorten what is inserted.
        const QString typed = Control<QLineEdit>(Form2, QStringLiteral("Edit1"))->text();
        auto* sentence = Control<QLabel>(Form3, QStringLiteral("Label2"));
        // An empty name is replaced by "Your engine". The number in the middle is left unchecked
        // here; the verdict below stands in for it.
        QVERIFY(
            sentence->text().startsWith(typed.isEmpty() ? QStringLiteral("Your engine") : typed));
        QVERIFY(sentence->text().endsWith(QStringLiteral(" Quib Points!")));
        QCOMPARE(Control<QLabel>(Form3, QStringLiteral("Label3"))->text(), verdict);
    }

    void closingTheQuestionnaire_data() {
        QTest::addColumn<bool>("introOnScreen");
        QTest::addColumn<bool>("ends");
        QTest::newRow("alone on screen ends the program") << false << true;
        QTest::newRow("with the intro still on screen only hides it") << true << false;
    }

    void closingTheQuestionnaire() {
        QFETCH(bool, introOnScreen);
        QFETCH(bool, ends);
        TTestProgram program;
        if (introOnScreen) {
            // Showing both windows directly leaves the intro on screen, which the normal way
            // through its button would not do.
            Form1->show();
            Form2->show();
        } else {
            OpenQuestionnaire();
        }
        QVERIFY(Form2->close());
        QVERIFY(!Form2->isVisible());
        // Closing ends the program just when no other window is left. With the intro still visible
        // the user can go on from there.
        QCOMPARE(program.application.Terminated(), ends);
        // Closing is not the same as pressing the button: no result is shown at either stage.
        QVERIFY(!Form3->isVisible());
    }
};

QTEST_MAIN(TQuestionnaireWindowTest)
#include "questionnaire_window_test.moc"
