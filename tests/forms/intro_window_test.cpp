/*
 * Checks start-up, the intro window and the ways out of it, driving the real forms with simulated
 * clicks and closes. Tests that touch a form first build a TTestProgram, then work through the
 * globals Form1, Form2 and Form3. A slot whose name ends in _data fills a table, and its namesake
 * runs once per row. Clicks and closes take effect before the call returns, so results are read
 * straight after them; the two tests that call Run() queue their action beforehand, because that
 * call blocks until the program ends.
 */
#include <QAccessible>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "intro_design.h"
#include "questionnaire_design.h"
#include "result_design.h"
#include "testapp.h"

class TIntroWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startUpCreatesTheThreeWindowsHiddenWithTheIntroAsMain() {
        TTestProgram program;
        QVERIFY(Form1 && Form2 && Form3);
        QCOMPARE(program.application.MainForm(), Form1);
        // Read before anything calls show(), so it pins down that creating the windows leaves them
        // hidden. The intro comes up later, inside Run().
        QVERIFY(VisibleWindows().isEmpty());
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("project1"));
        QVERIFY(Form1->isWindow() && Form2->isWindow() && Form3->isWindow());
    }

    void theIntroHasItsDesignedSizeAndASingleBorder() {
        TTestProgram program;
        const TWindowDesign design = IntroDesign();
        QCOMPARE(Form1->windowTitle(), design.Title);
        QCOMPARE(Form1->size(), design.Size);
        QCOMPARE(Form1->borderStyle(), platform::TForm::bsSingle);
        QCOMPARE(Form2->borderStyle(), platform::TForm::bsSizeable);
        QCOMPARE(Form3->borderStyle(), platform::TForm::bsSizeable);
        Form1->show();
        // Compared a second time because showing a window can still resize it, through its layout
        // or the window system.
        QCOMPARE(Form1->size(), design.Size);
        // No window system offscreen offers a fixed border that maximises; a fixed size comes
        // closest. Under X11 the window manager is told, which the end-to-end tests check.
        QCOMPARE(Form1->minimumSize(), design.Size);
    }

    void eachControlStandsWhereItWasDesigned_data() { AddDesignRows(IntroDesign().Controls); }

    void eachControlStandsWhereItWasDesigned() {
        TTestProgram program;
        CheckDesignedControl(Form1);
    }

    void onlyTheButtonTakesTheFocusAndHasItWhenShown() {
        TTestProgram program;
        auto* button = Control<QPushButton>(Form1, QStringLiteral("Button1"));
        QVERIFY(button);
        QCOMPARE(TabOrder(Form1), QList<QWidget*>{button});
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        Form1->show();
        // The window knows its own focus widget as soon as it is shown, but
        // QApplication::focusWidget() stays null until the window is active, hence the wait
        // between the two checks.
        QCOMPARE(Form1->focusWidget(), button);
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QCOMPARE(QApplication::focusWidget(), button);
    }

    void theButtonLeavesOnlyTheQuestionnaireOnScreenCentred() {
        TTestProgram program;
        Form1->show();
        QTest::mouseClick(Control<QPushButton>(Form1, QStringLiteral("Button1")), Qt::LeftButton);
        // An exact list, so it also proves that the intro is gone and the result window has not
        // come up.
        QCOMPARE(VisibleWindows(), QList<const QWidget*>{Form2});
        const QRect frame = PlacedFrame(Form2);
        QCOMPARE(frame.topLeft(), CentredOnDesktop(frame.size()));
        QVERIFY(!program.application.Terminated());
    }

    void theButtonShowsTheQuestionnaireBeforeItHidesTheIntro() {
        TTestProgram program;
        Form1->show();
        // Some window of the program stays on screen all the time, so focus never leaves it.
        bool questionnaireShownWhenTheIntroHid = false;
        // The callback reads Form2 at the moment the intro gets its Hide event; after the click
        // both orders would look the same. The flag starts as false, so the test also fails if no
        // such event arrives.
        TEventWatch watch(Form1, QEvent::Hide,
                          [&] { questionnaireShownWhenTheIntroHid = Form2->isVisible(); });
        QTest::mouseClick(Control<QPushButton>(Form1, QStringLiteral("Button1")), Qt::LeftButton);
        QVERIFY(!Form1->isVisible());
        QVERIFY(questionnaireShownWhenTheIntroHid);
    }

    void theDesktopHasTwoScreens() {
        // The centring tests are only worth something where the desktop is more than one screen.
        QCOMPARE(QGuiApplication::screens().size(), 2);
        // Two screens that mirror each other would pass the count. The virtual geometry spans all
        // screens, so it differs from the primary one's only if the second screen adds area.
        QVERIFY(QGuiApplication::primaryScreen()->geometry() !=
                QGuiApplication::primaryScreen()->virtualGeometry());
    }

    void aWindowIsCentredEveryTimeItIsShown() {
        TTestProgram program;
        Form1->show();
        const QRect first = PlacedFrame(Form1);
        QCOMPARE(first.topLeft(), CentredOnDesktop(first.size()));
        Form1->hide();
        // Moved away while hidden, so that a window which merely came back to its last place would
        // stand at 3, 5 and fail.
        Form1->move(3, 5);
        Form1->show();
        const QRect again = PlacedFrame(Form1);
        QCOMPARE(again.topLeft(), CentredOnDesktop(again.size()));
    }

    void clickingALabelDoesNothing() {
        TTestProgram program;
        Form1->show();
        for (const char* name : {"Label1", "Label2", "Label3"}) {
            QTest::mouseClick(Control<QLabel>(Form1, QString::fromLatin1(name)), Qt::LeftButton);
        }
        QCOMPARE(VisibleWindows(), QList<const QWidget*>{Form1});
        QVERIFY(!program.application.Terminated());
    }

    void closingTheIntroEndsTheProgramAtAnyStage_data() {
        QTest::addColumn<QString>("stage");
        QTest::newRow("while it is shown") << "shown";
        QTest::newRow("before it was ever shown") << "never shown";
        QTest::newRow("while hidden behind the questionnaire") << "questionnaire";
    }

    void closingTheIntroEndsTheProgramAtAnyStage() {
        QFETCH(QString, stage);
        TTestProgram program;
        // For "never shown" neither step runs and the window is closed while still hidden. For
        // "questionnaire" the intro is shown and then hidden by its own button.
        if (stage != "never shown") Form1->show();
        if (stage == "questionnaire") {
            QTest::mouseClick(Control<QPushButton>(Form1, QStringLiteral("Button1")),
                              Qt::LeftButton);
        }
        // Makes sure that the steps leading to the stage have not already ended the program, or
        // the check after close() would prove nothing.
        QVERIFY(!program.application.Terminated());
        QVERIFY(Form1->close());
        QVERIFY(program.application.Terminated());
        QVERIFY(!Form1->isVisible());
        QVERIFY(!Form3->isVisible());
    }

    void runShowsTheIntroAloneAndEndsWithZeroWhenItIsClosed() {
        TTestProgram program;
        QList<const QWidget*> visibleInTheLoop;
        // Queued before Run(), which does not return until the program ends. The list is taken
        // inside the loop, since closing the intro empties the screen.
        QTimer::singleShot(0, Form1, [&visibleInTheLoop] {
            visibleInTheLoop = VisibleWindows();
            Form1->close();
        });
        QCOMPARE(program.application.Run(), 0);
        QCOMPARE(visibleInTheLoop, QList<const QWidget*>{Form1});
        QVERIFY(program.application.Terminated());
    }

    void theLoopEndsOnlyAfterTheEventsAlreadyQueued() {
        TTestProgram program;
        bool queuedEventHandled = false;
        // The callback posts a further event and then asks for the end, so that event is already
        // waiting when Terminate() is called. A loop that stopped at once would leave the flag
        // false.
        QTimer::singleShot(0, Form1, [&queuedEventHandled] {
            QMetaObject::invokeMethod(
                Form1, [&queuedEventHandled] { queuedEventHandled = true; }, Qt::QueuedConnection);
            platform::Application->Terminate();
        });
        QCOMPARE(program.application.Run(), 0);
        QVERIFY(queuedEventHandled);
    }

    void eachWindowIsAnnouncedAsAWindow() {
        TTestProgram program;
        const QList<QPair<QWidget*, QString>> windows = {{Form1, IntroDesign().Title},
                                                         {Form2, QuestionnaireDesign().Title},
                                                         {Form3, ResultDesign().Title}};
        for (const auto& [window, title] : windows) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::Window);
            QCOMPARE(accessible->text(QAccessible::Name), title);
        }
    }

    void theWindowsCarryTheProgramIconAtItsSmallSizesOnly() {
        TTestProgram program;
        // Each size is sent to the window system with every window, so no large ones.
        QList<QSize> expected;
        for (const int size : {EXPECTED_WINDOW_ICON_SIZES}) expected.append(QSize(size, size));
        // Both lists are sorted so that the order in which the icon reports its sizes does not
        // matter. Whole sizes are still compared, so a missing, extra or non-square one fails.
        const auto byWidth = [](const QSize& a, const QSize& b) { return a.width() < b.width(); };
        std::sort(expected.begin(), expected.end(), byWidth);
        for (const QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                                      static_cast<QWidget*>(Form3)}) {
            QList<QSize> sizes = window->windowIcon().availableSizes();
            std::sort(sizes.begin(), sizes.end(), byWidth);
            QCOMPARE(sizes, expected);
        }
    }
};

// Supplies main(), which creates the application object and runs the slots. The moc output is
// included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TIntroWindowTest)
#include "intro_window_test.moc"
