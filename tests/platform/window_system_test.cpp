/*
 * Tests two platform functions on made-up sessions, without touching the real environment or a
 * real compositor. Each test method runs once per row of its `_data` partner; a row holds a set of
 * variables, the answer a compositor would give, the expected result and whether the compositor
 * may be asked at all. The method hands the function two lambdas, one that looks variables up in
 * the row's map and one that records the call and returns the row's answer. The column names and
 * types in `_data` must match the QFETCH lines, or the test aborts when it fetches them.
 */
#include <QMap>
#include <QtTest>

#include "platform/waylandsession.h"

using platform::WaylandFrames;

// Lets WaylandFrames serve as a test column; the macro specialises a Qt template, so it has to
// stand outside every namespace.
Q_DECLARE_METATYPE(WaylandFrames)

using Environment = QMap<QByteArray, QByteArray>;

namespace {

// A Wayland session of a desktop with XWayland, as its programs find it.
const Environment kSession{
    {"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}};

// Works on its own copy, so kSession stays as it is for the other rows. An existing value is
// replaced: XDG_SESSION_TYPE goes from "wayland" to "x11" in the X11 row.
Environment with(Environment environment, const QByteArray& name, const QByteArray& value) {
    environment.insert(name, value);
    return environment;
}

// A removed name reads as an empty QByteArray through the lookup lambda, which is how these tests
// present an unset variable.
Environment without(Environment environment, const QByteArray& name) {
    environment.remove(name);
    return environment;
}

}  // namespace

// Which window system the program takes before Qt starts, and whether Qt is to leave the title
// bars to the compositor, from the session's environment and what its compositor answers.
class TWindowSystemTest : public QObject {
    Q_OBJECT

private slots:
    // An empty `chosen` means the choice stays with Qt. The rows that expect no question still
    // carry DrawnByProgram, the answer that gives xcb in the first row, so only the environment
    // can account for their empty result.
    void theWindowsGoToXWaylandOnlyWhereNoOneElseDecided_data() {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<WaylandFrames>("compositor");
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<bool>("compositorAsked");

        const Environment& gnome = kSession;
        const auto program = WaylandFrames::DrawnByProgram;
        QTest::newRow("a compositor that draws no title bars, XWayland there: xcb")
            << gnome << program << QByteArray("xcb") << true;
        QTest::newRow("a compositor that draws them: Qt's own choice")
            << gnome << WaylandFrames::DrawnByCompositor << QByteArray() << true;
        QTest::newRow("no compositor answers: Qt's own choice")
            << gnome << WaylandFrames::NoCompositor << QByteArray() << true;
        QTest::newRow("a session of no type but a Wayland socket, as Qt reads it")
            << without(gnome, "XDG_SESSION_TYPE") << program << QByteArray("xcb") << true;
        QTest::newRow("the user named the platform, wayland: kept")
            << with(gnome, "QT_QPA_PLATFORM", "wayland") << program << QByteArray() << false;
        QTest::newRow("the user named the platform, xcb: kept as given")
            << with(gnome, "QT_QPA_PLATFORM", "xcb") << program << QByteArray() << false;
        QTest::newRow("no XWayland: Wayland is all there is")
            << without(gnome, "DISPLAY") << program << QByteArray() << false;
        QTest::newRow("an X11 session: Qt takes X11 by itself")
            << with(gnome, "XDG_SESSION_TYPE", "x11") << program << QByteArray() << false;
        QTest::newRow("neither a Wayland session nor a socket")
            << without(without(gnome, "XDG_SESSION_TYPE"), "WAYLAND_DISPLAY") << program
            << QByteArray() << false;
        // WAYLAND_SOCKET holds the number of an already open connection that the first client to
        // connect uses up; a question to the compositor would leave Qt without it.
        QTest::newRow("a socket handed down is left for Qt, never opened first")
            << with(gnome, "WAYLAND_SOCKET", "3") << program << QByteArray() << false;
    }

    void theWindowsGoToXWaylandOnlyWhereNoOneElseDecided() {
        QFETCH(const Environment, environment);
        QFETCH(const WaylandFrames, compositor);
        QFETCH(const QByteArray, chosen);
        QFETCH(const bool, compositorAsked);
        bool asked = false;
        const QByteArray result = platform::WindowSystemFor(
            [&environment](const char* name) { return environment.value(name); },
            [&] {
                asked = true;
                return compositor;
            });
        QCOMPARE(result, chosen);
        // The result alone would not show a needless question to the compositor, so the call
        // itself is compared too.
        QCOMPARE(asked, compositorAsked);
    }

    // `platform` is the window system the program has chosen itself, empty if none. Rows that
    // expect no question carry DrawnByCompositor, the answer that turns the title bars off
    // elsewhere.
    void qtsOwnTitleBarsAreTurnedOffOnlyWhereTheCompositorDrawsThem_data() {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QVersionNumber>("qt");
        QTest::addColumn<WaylandFrames>("compositor");
        QTest::addColumn<bool>("turnedOff");
        QTest::addColumn<bool>("compositorAsked");

        const Environment& plasma = kSession;
        const QVersionNumber qt64(6, 4, 2);
        const auto compositor = WaylandFrames::DrawnByCompositor;
        QTest::newRow("Qt 6.4, a compositor that draws the title bars: off")
            << plasma << QByteArray() << qt64 << compositor << true << true;
        QTest::newRow("Qt 6.4, a compositor that draws none: Qt draws its own")
            << plasma << QByteArray() << qt64 << WaylandFrames::DrawnByProgram << false << true;
        QTest::newRow("Qt 6.4, no compositor answers")
            << plasma << QByteArray() << qt64 << WaylandFrames::NoCompositor << false << true;
        // The version is an argument, so both cases run whichever Qt the test is built with.
        QTest::newRow("Qt 6.8 asks without the driver: left alone")
            << plasma << QByteArray() << QVersionNumber(6, 8, 2) << compositor << false << false;
        QTest::newRow("the user named wayland: off as well")
            << with(plasma, "QT_QPA_PLATFORM", "wayland") << QByteArray() << qt64 << compositor
            << true << true;
        // Qt accepts several platforms separated by semicolons, so comparing the whole value with
        // "wayland" would fail this row.
        QTest::newRow("the user named a list with wayland in it")
            << with(plasma, "QT_QPA_PLATFORM", "wayland;xcb") << QByteArray() << qt64 << compositor
            << true << true;
        QTest::newRow("the user named xcb: no Wayland window to decorate")
            << with(plasma, "QT_QPA_PLATFORM", "xcb") << QByteArray() << qt64 << compositor << false
            << false;
        // Here xcb comes in through the argument while QT_QPA_PLATFORM is unset, the reverse of
        // the row before.
        QTest::newRow("the program takes xcb itself")
            << plasma << QByteArray("xcb") << qt64 << compositor << false << false;
        QTest::newRow("the user's own setting is kept, whatever it says")
            << with(plasma, "QT_WAYLAND_DISABLE_WINDOWDECORATION", "0") << QByteArray() << qt64
            << compositor << false << false;
        QTest::newRow("a socket handed down is left for Qt, never opened first")
            << with(plasma, "WAYLAND_SOCKET", "3") << QByteArray() << qt64 << compositor << false
            << false;
        QTest::newRow("no Wayland display and no platform named: X11")
            << Environment{{"DISPLAY", ":0"}} << QByteArray() << qt64 << compositor << false
            << false;
    }

    void qtsOwnTitleBarsAreTurnedOffOnlyWhereTheCompositorDrawsThem() {
        QFETCH(const Environment, environment);
        QFETCH(const QByteArray, platform);
        QFETCH(const QVersionNumber, qt);
        QFETCH(const WaylandFrames, compositor);
        QFETCH(const bool, turnedOff);
        QFETCH(const bool, compositorAsked);
        bool asked = false;
        // The local variable `platform` does not hide the namespace here, since a name before `::`
        // is looked up only among namespaces, types and templates.
        const bool result = platform::LeaveTitleBarsToCompositor(
            [&environment](const char* name) { return environment.value(name); }, platform, qt,
            [&] {
                asked = true;
                return compositor;
            });
        QCOMPARE(result, turnedOff);
        QCOMPARE(asked, compositorAsked);
    }
};

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TWindowSystemTest)
#include "window_system_test.moc"
