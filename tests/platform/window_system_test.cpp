/*
 * Runs platform::WindowSystemFor over a table of environments and compositor answers, and checks
 * both the platform name it returns and whether it consulted the compositor at all. The rows are
 * variations on one base environment, a Wayland session that also has an X display. Two lambdas
 * stand in for the real environment and compositor, so the result does not depend on the session
 * the test runs in.
 */
#include <QMap>
#include <QtTest>

#include "platform/waylandsession.h"

using platform::WaylandFrames;

// QTest stores column values by meta-type, so the enum is declared as one here, at global scope,
// before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(WaylandFrames)

using Environment = QMap<QByteArray, QByteArray>;

// Which window system the program takes before Qt starts, from the session's environment and
// what its compositor answers.
class TWindowSystemTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowsGoToXWaylandOnlyWhereNoOneElseDecided_data() {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<WaylandFrames>("compositor");
        // Empty means that no platform is forced and Qt chooses for itself.
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<bool>("compositorAsked");

        const Environment gnome{
            {"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}};
        // Takes the map by value, so the base stays unchanged for the other rows; insert replaces
        // an existing key, which is how "wayland" becomes "x11" below.
        const auto with = [](Environment environment, const QByteArray& name,
                             const QByteArray& value) {
            environment.insert(name, value);
            return environment;
        };
        const auto without = [](Environment environment, const QByteArray& name) {
            environment.remove(name);
            return environment;
        };
        const auto program = WaylandFrames::DrawnByProgram;
        QTest::newRow("a compositor that draws no title bars, XWayland there: xcb")
            << gnome << program << QByteArray("xcb") << true;
        QTest::newRow("a compositor that draws them: Qt's own choice")
            << gnome << WaylandFrames::DrawnByCompositor << QByteArray() << true;
        QTest::newRow("no compositor answers: Qt's own choice")
            << gnome << WaylandFrames::NoCompositor << QByteArray() << true;
        QTest::newRow("a session of no type but a Wayland socket, as Qt reads it")
            << without(gnome, "XDG_SESSION_TYPE") << program << QByteArray("xcb") << true;
        // From here on the compositor would give the answer that leads to xcb in the first row, so
        // an empty result shows that the environment alone settled it.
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
        QTest::newRow("a socket handed down is left for Qt, never opened first")
            << with(gnome, "WAYLAND_SOCKET", "3") << program << QByteArray() << false;
    }

    void theWindowsGoToXWaylandOnlyWhereNoOneElseDecided() {
        QFETCH(const Environment, environment);
        QFETCH(const WaylandFrames, compositor);
        QFETCH(const QByteArray, chosen);
        QFETCH(const bool, compositorAsked);
        bool asked = false;
        // A name missing from the map reads as an empty array. The second callback records that it
        // ran, so a row can tell "asked, and left to Qt" from "not asked".
        const QByteArray result = platform::WindowSystemFor(
            [&environment](const char* name) { return environment.value(name); },
            [&] {
                asked = true;
                return compositor;
            });
        QCOMPARE(result, chosen);
        QCOMPARE(asked, compositorAsked);
    }
};

QTEST_GUILESS_MAIN(TWindowSystemTest)
#include "window_system_test.moc"
