// The window program's command line: --help and --version answer and end the program, an
// unknown option or an argument is refused with exit code 2, and no arguments or only Qt's own
// options start the window.
#include "app/window/command_line.h"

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
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
