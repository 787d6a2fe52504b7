/*
 * Starts the built program as a child process without any display variables and checks that it
 * exits by itself with code 1, explains why on standard error and prints nothing on standard
 * output.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

// The real program, started as a user would start it from a shell.
class TProgramStartTest : public QObject {
    Q_OBJECT

private slots:
    void withoutADisplayTheProgramSaysWhyAndFails() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The rest of the caller's environment is passed on; a leftover QT_QPA_PLATFORM could name
        // a platform that needs no display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PROJECT1_PROGRAM), QStringList{});
        QVERIFY(program.waitForFinished(30000));
        // A crash also ends the process, so the exit code counts only after a normal exit.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()),
                 QStringLiteral("project1: no display to show the windows on; run it under Xvfb, "
                                "e.g. xvfb-run -a " PROJECT1_PROGRAM "\n"));
        QVERIFY(program.readAllStandardOutput().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TProgramStartTest)
#include "program_start_test.moc"
