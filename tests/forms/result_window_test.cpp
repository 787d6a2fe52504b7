/*
 * Tests the result window Form3 against the layout in ResultDesign() and against what ShowResult
 * makes of its texts. The test bodies each begin with a local TTestProgram, which creates Form3,
 * so neither the window nor its controls may be touched before that line or after the test
 * returns. Layout is checked on the window as started, while texts, placement and closing are
 * checked after ShowResult has put it on screen. Data functions supply rows that the test of the
 * same name reads back with QFETCH.
 */
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "result_design.h"
#include "testapp.h"

namespace {

// Looks the label up afresh on each call, because a pointer kept from one test would dangle once
// that test's TTestProgram is gone.
QLabel* Label(const char* name) {
    return Control<QLabel>(Form3, QString::fromLatin1(name));
}

QPushButton* Button() {
    return Control<QPushButton>(Form3, QStringLiteral("Button1"));
}

}  // namespace

class TResultWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theResultHasItsDesignedResizableSize() {
        TTestProgram program;
        const TWindowDesign design = ResultDesign();
        CheckResizableWindow(Form3, design.Title, design.Size);
    }

    void eachControlStandsWhereItWasDesigned_data() { AddDesignRows(ResultDesign().Controls); }

    void eachControlStandsWhereItWasDesigned() {
        TTestProgram program;
        CheckDesignedControl(Form3);
    }

    // pixelSize() is -1 for a font set in points, so comparing it with 21 also requires a size
    // given in pixels. QFontInfo names the face actually matched on this machine rather than the
    // one requested, which is why Arial's usual metric-compatible substitute is accepted too.
    void theHeadingHasItsOwnBoldFont() {
        TTestProgram program;
        const QFont font = Label("Label1")->font();
        QVERIFY(font.bold());
        QCOMPARE(font.pixelSize(), 21);
        const QString family = QFontInfo(font).family();
        QVERIFY2(family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans"),
                 qPrintable(family));
        // The other labels keep the window's font.
        QCOMPARE(Label("Label2")->font(), Form3->font());
        QVERIFY(!Label("Label2")->font().bold());
        // Measures the same heading text in the plain font: the heading's size hint must be wider,
        // which shows that the bold font reaches the layout and is not just stored.
        QVERIFY(Label("Label1")->sizeHint().width() >
                Label("Label2")->fontMetrics().horizontalAdvance(Label("Label1")->text()));
    }

    // TabOrder needs no visible window, so the order is checked before ShowResult. focusWidget()
    // is the window's own record of its focus child, so this holds even if the window system has
    // not activated the window.
    void onlyTheButtonTakesTheFocus() {
        TTestProgram program;
        QCOMPARE(TabOrder(Form3), QList<QWidget*>{Button()});
        QVERIFY(!Button()->isDefault());
        QVERIFY(!Button()->autoDefault());
        Form3->ShowResult(EmptySheetResult());
        QCOMPARE(Form3->focusWidget(), Button());
    }

    void showResultCentresTheLabelsOnTheDesignedWidth_data() {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("a usual result") << "Your engine scored 1260 Quib Points!"
                                        << "Now pigs can fly!"
                                        << "Whoohoo!" << QSize(326, 122);
        // Long enough to make the label wider than 326 pixels, which gives it a negative x; the
        // test has extra checks tied to this row's name.
        QTest::newRow("a sentence wider than the window")
            << QStringLiteral(
                   "A very long engine name, far too long for this small window, v1.0.0 "
                   "scored 3174 Quib Points!")
            << "Your engine excells att sucking, well done!"
            << "I rule! :D" << QSize(326, 122);
        QTest::newRow("empty texts") << ""
                                     << ""
                                     << "" << QSize(326, 122);
        // With automatic text format the tags would be rendered as bold and vanish from view; the
        // row pairs with the check for Qt::PlainText.
        QTest::newRow("markup is shown as typed") << "<b>Lousy</b> scored 510 Quib Points!"
                                                  << "Don't waste your talent with not being sucky!"
                                                  << "That sucks! :(" << QSize(326, 122);
        // Labels must still be centred on the designed 326 pixels and not on the current 700.
        QTest::newRow("a window the user made wider first")
            << "Your engine scored 0 Quib Points!"
            << "You engine totally not sucks, dude! :("
            << "That sucks! :(" << QSize(700, 300);
    }

    void showResultCentresTheLabelsOnTheDesignedWidth() {
        QFETCH(QString, sentence);
        QFETCH(QString, verdict);
        QFETCH(QString, caption);
        QFETCH(QSize, windowSize);
        TTestProgram program;
        Form3->resize(windowSize);
        TResultTexts result;
        result.Sentence = sentence;
        result.Verdict = verdict;
        result.ButtonCaption = caption;
        Form3->ShowResult(result);

        QVERIFY(Form3->isVisible());
        QCOMPARE(Label("Label1")->text(), QStringLiteral("Congratulations!"));
        QCOMPARE(Label("Label2")->text(), sentence);
        QCOMPARE(Label("Label3")->text(), verdict);
        QCOMPARE(Button()->text(), caption);
        const TWindowDesign design = ResultDesign();
        for (const TDesignedControl& designed : design.Controls) {
            auto* label = Control<QLabel>(Form3, designed.Name);
            // The lookup filters by type, so Button1 comes back null here and is skipped; its
            // caption has been compared above.
            if (!label) continue;
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(!label->wordWrap());
            // With the width equal to the size hint, x follows from it: a label 192 wide stands at
            // (326 - 192) / 2 = 67, and one 401 wide at -75 / 2 = -37, since integer division
            // rounds towards zero.
            QCOMPARE(label->width(), label->sizeHint().width());
            // A label wider than the window starts left of it, by half its excess, truncated.
            QCOMPARE(label->x(), (design.Size.width() - label->width()) / 2);
            QCOMPARE(label->y(), designed.Designed.y());
        }
        // A sentence too wide for the window runs past both of its sides, whole.
        if (QTest::currentDataTag() == QLatin1String("a sentence wider than the window")) {
            QVERIFY(Label("Label2")->width() > 326);
            QVERIFY(Label("Label2")->x() < 0);
            // right() is the last column inside the rectangle, x + width - 1. The window's own
            // columns end at 325, so 326 is the first one outside it.
            QVERIFY(Label("Label2")->geometry().right() >= 326);
        }
    }

    // The positions are recorded after ShowResult, since that call places the labels. The window
    // is then made larger and smaller than its design, and the size check in between proves that
    // the first resize took effect.
    void resizingTheWindowMovesNoLabel() {
        TTestProgram program;
        Form3->ShowResult(EmptySheetResult());
        const QList<QRect> before = {Label("Label1")->geometry(), Label("Label2")->geometry(),
                                     Label("Label3")->geometry(), Button()->geometry()};
        Form3->resize(640, 480);
        QCOMPARE(Form3->size(), QSize(640, 480));
        Form3->resize(200, 90);
        const QList<QRect> after = {Label("Label1")->geometry(), Label("Label2")->geometry(),
                                    Label("Label3")->geometry(), Button()->geometry()};
        QCOMPARE(after, before);
    }

    void theResultIsCentredOnTheDesktop() {
        TTestProgram program;
        Form3->ShowResult(EmptySheetResult());
        // If the window is not exposed in time the frame is empty, and its corner (0, 0) is
        // compared with the middle of the desktop.
        const QRect frame = PlacedFrame(Form3);
        QCOMPARE(frame.topLeft(), CentredOnDesktop(frame.size()));
    }

    void closingTheResultEndsTheProgram_data() {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("by its button") << true;
        QTest::newRow("by its close box") << false;
    }

    // Both ways of closing must end the program and hide the window. The check before closing
    // rules out that merely showing the result had already ended it.
    void closingTheResultEndsTheProgram() {
        QFETCH(bool, byButton);
        TTestProgram program;
        // The intro stays on screen here, so only the result's own close handler can end it.
        Form1->show();
        Form3->ShowResult(EmptySheetResult());
        QVERIFY(!program.application.Terminated());
        if (byButton) {
            QTest::mouseClick(Button(), Qt::LeftButton);
        } else {
            // close() returns false when the close event is ignored, so a refusal shows up here
            // before the state is examined.
            QVERIFY(Form3->close());
        }
        QVERIFY(program.application.Terminated());
        QVERIFY(!Form3->isVisible());
    }
};

// Creates the QApplication before any test runs, which TTestProgram relies on for its font and
// widgets. The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TResultWindowTest)
#include "result_window_test.moc"
