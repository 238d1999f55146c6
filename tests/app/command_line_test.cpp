// The window program's command line: --help and --version answer and end the program, an
// unknown option or an argument is refused with exit code 2, and no arguments or only Qt's own
// options start the window.
#include "app/window/command_line.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using tamsel::answer_command_line;

class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    void startsTheWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("no arguments") << QStringList{"tamsel"};
        QTest::addRow("Qt's platform option") << QStringList{"tamsel", "-platform", "offscreen"};
        QTest::addRow("Qt's options, long form") << QStringList{"tamsel", "--style", "Fusion"};
        QTest::addRow("a Qt flag") << QStringList{"tamsel", "-reverse"};
    }
    void startsTheWindow() {
        QFETCH(QStringList, arguments);
        QVERIFY(!answer_command_line(arguments));
    }

    void answersAndEnds_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addRow("--help") << QStringList{"/usr/bin/tamsel", "--help"} << 0
                                << "Usage: tamsel [options]"
                                << "";
        QTest::addRow("-h") << QStringList{"tamsel", "-h"} << 0 << "-v, --version"
                            << "";
        QTest::addRow("--version")
            << QStringList{"tamsel", "--version"} << 0 << "tamsel (Tamsel) " TAMSEL_VERSION "\n"
            << "";
        QTest::addRow("-v after a Qt option") << QStringList{"tamsel", "-platform", "xcb", "-v"}
                                              << 0 << "tamsel (Tamsel) " TAMSEL_VERSION "\n"
                                              << "";
        QTest::addRow("unknown option") << QStringList{"tamsel", "--frobnicate"} << 2 << ""
                                        << "tamsel: Unknown option 'frobnicate'.";
        QTest::addRow("a second argument") << QStringList{"tamsel", "ti.cif", "111.json"} << 2 << ""
                                           << "tamsel: unexpected argument '111.json'";
        QTest::addRow("Qt option without its value")
            << QStringList{"tamsel", "-platform"} << 2 << ""
            << "tamsel: ";
    }
    void answersAndEnds() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exit_code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const auto answer = answer_command_line(arguments);
        QVERIFY(answer);
        QCOMPARE(answer->exit_code, exit_code);
        QVERIFY2(answer->out.contains(out), qPrintable(answer->out));
        QVERIFY2(answer->err.contains(err), qPrintable(answer->err));
        QCOMPARE(answer->out.isEmpty(), out.isEmpty());
        // A refusal points at --help; help and version go to standard output only.
        QCOMPARE(answer->err.contains("Try 'tamsel --help'"), exit_code != 0);
    }

    // Qt's own options stay out of the help; the program's name is the usage line's.
    void helpListsOnlyTheProgramsOptions() {
        const QString help = answer_command_line({"/opt/build/app/tamsel", "--help"})->out;
        QVERIFY(!help.contains("/opt/build"));
        QVERIFY(!help.contains("platform"));
        QVERIFY(!help.contains("reverse"));
    }

    // The program run as a user runs it where no display answers: one line that says so and
    // exit code 2, not Qt's abort; Qt's note about XDG_RUNTIME_DIR is not printed either.
    void withoutADisplay_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addRow("nothing set") << ""
                                     << "";
        QTest::addRow("xcb, no display") << "xcb"
                                         << "";
        QTest::addRow("a display that does not answer") << ""
                                                        << ":97";
        QTest::addRow("wayland without a compositor") << "wayland"
                                                      << "";
    }
    void withoutADisplay() {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            env.remove(QString::fromLatin1(name));
        if (!platform.isEmpty())
            env.insert("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        // What Qt keeps until it exits is not ours to free.
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("TAMSEL_BUILD_DIR") + "/app/tamsel", {});
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(err.count('\n'), 1);
        QVERIFY2(err.startsWith("tamsel: no usable display"), qPrintable(err));
        QVERIFY2(!err.contains("XDG_RUNTIME_DIR"), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
