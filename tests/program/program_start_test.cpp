#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include "timeouts.h"

// The real program, started as a user would start it from a shell.
class TProgramStartTest : public QObject {
    Q_OBJECT

private slots:
    void withoutADisplayTheProgramSaysWhyAndFails() {
        // A shell of the test's own: no display, no session bus, nothing of the caller's but
        // where to find programs and the sanitizers' settings.
        const QProcessEnvironment caller = QProcessEnvironment::systemEnvironment();
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("HOME"), QDir::tempPath());
        for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            const QString key = QString::fromLatin1(name);
            if (caller.contains(key)) environment.insert(key, caller.value(key));
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PROJECT1_PROGRAM), QStringList{});
        QVERIFY(program.waitForFinished(timeouts::kExitMs));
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
