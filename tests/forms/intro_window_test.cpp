#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "testapp.h"

class TIntroWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startUpCreatesTheThreeWindowsHiddenWithTheIntroAsMain() {
        TTestProgram program;
        QVERIFY(Form1 && Form2 && Form3);
        QCOMPARE(program.application.MainForm(), Form1);
        QVERIFY(VisibleWindows().isEmpty());
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("project1"));
        QVERIFY(Form1->isWindow() && Form2->isWindow() && Form3->isWindow());
    }

    void theIntroHasItsDesignedSizeAndASingleBorder() {
        TTestProgram program;
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Flumtrax v0.3"));
        QCOMPARE(Form1->size(), QSize(434, 114));
        QCOMPARE(Form1->borderStyle(), platform::TForm::bsSingle);
        QCOMPARE(Form2->borderStyle(), platform::TForm::bsSizeable);
        QCOMPARE(Form3->borderStyle(), platform::TForm::bsSizeable);
        Form1->show();
        QCOMPARE(Form1->size(), QSize(434, 114));
        // No window system offscreen offers a fixed border that maximises; a fixed size comes
        // closest. Under X11 the window manager is told, which the end-to-end tests check.
        QCOMPARE(Form1->minimumSize(), QSize(434, 114));
    }

    void eachControlStandsWhereItWasDesigned_data() {
        AddDesignRows({
            {"Label1", "platform::TLabel", QRect(24, 8, 392, 16),
             "This Calculator has been designed with great Scientific Lousyness in mind."},
            {"Label2", "platform::TLabel", QRect(8, 32, 421, 16),
             "If anyway for some reason any smart output would be produced we appologize "},
            {"Label3", "platform::TLabel", QRect(40, 56, 349, 16),
             "in advance and beg you to forgive our lousyness at programming."},
            {"Button1", "QPushButton", QRect(152, 80, 123, 25), "Just start already!"},
        });
    }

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
        QCOMPARE(Form1->focusWidget(), button);
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QCOMPARE(QApplication::focusWidget(), button);
    }

    void theButtonLeavesOnlyTheQuestionnaireOnScreenCentred() {
        TTestProgram program;
        Form1->show();
        QTest::mouseClick(Control<QPushButton>(Form1, QStringLiteral("Button1")), Qt::LeftButton);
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
        TEventWatch watch(Form1, QEvent::Hide,
                          [&] { questionnaireShownWhenTheIntroHid = Form2->isVisible(); });
        QTest::mouseClick(Control<QPushButton>(Form1, QStringLiteral("Button1")), Qt::LeftButton);
        QVERIFY(!Form1->isVisible());
        QVERIFY(questionnaireShownWhenTheIntroHid);
    }

    void theDesktopHasTwoScreens() {
        // The centring tests are only worth something where the desktop is more than one screen.
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QVERIFY(QGuiApplication::primaryScreen()->geometry() !=
                QGuiApplication::primaryScreen()->virtualGeometry());
    }

    void aWindowIsCentredEveryTimeItIsShown() {
        TTestProgram program;
        Form1->show();
        const QRect first = PlacedFrame(Form1);
        QCOMPARE(first.topLeft(), CentredOnDesktop(first.size()));
        Form1->hide();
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
        if (stage != "never shown") Form1->show();
        if (stage == "questionnaire") {
            QTest::mouseClick(Control<QPushButton>(Form1, QStringLiteral("Button1")),
                              Qt::LeftButton);
        }
        QVERIFY(!program.application.Terminated());
        QVERIFY(Form1->close());
        QVERIFY(program.application.Terminated());
        QVERIFY(!Form1->isVisible());
        QVERIFY(!Form3->isVisible());
    }

    void runShowsTheIntroAloneAndEndsWithZeroWhenItIsClosed() {
        TTestProgram program;
        QList<const QWidget*> visibleInTheLoop;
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
        for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2),
                                static_cast<QWidget*>(Form3)}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::Window);
            QCOMPARE(accessible->text(QAccessible::Name), window->windowTitle());
        }
    }

    void theWindowsCarryTheProgramIcon() {
#ifdef PROJECT1_HAS_ICONS
        TTestProgram program;
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        for (const int size : {64, 48, 32, 16}) {
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        }
#else
        QSKIP("this build has no icon resources");
#endif
    }
};

QTEST_MAIN(TIntroWindowTest)
#include "intro_window_test.moc"
