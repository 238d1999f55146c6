/*
 * Parses the window program's arguments with QCommandLineParser before any window exists. The
 * Qt-owned options are registered and hidden, so they parse without being rejected or listed. The
 * int/char** overload builds only a QCoreApplication, asks the QStringList overload, prints its
 * texts and hands back an exit code. crystal_file_argument() repeats the same option set without
 * --help and --version to find the one file name.
 */
#include "app/window/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace tamsel {

namespace {

// Options that QGuiApplication and QApplication read and remove before the program sees its
// arguments; they pass here untouched (and unlisted in --help).
constexpr const char* kQtValueOptions[] = {"platform",     "platformpluginpath", "platformtheme",
                                           "plugin",       "qwindowgeometry",    "qwindowicon",
                                           "qwindowtitle", "qwindowscreen",      "session",
                                           "display",      "geometry",           "style",
                                           "stylesheet",   "qmljsdebugger"};
// Qt options that take no value.
constexpr const char* kQtFlagOptions[] = {"reverse", "nograb",      "dograb",
                                          "sync",    "widgetcount", "testability"};

} // namespace

std::optional<CommandLineAnswer> answer_command_line(const QStringList& arguments) {
    // Only the program name: the window starts without building a parser.
    if (arguments.size() <= 1)
        return std::nullopt;

    QCommandLineParser parser;
    // Makes "-platform xcb" one long option with a value, instead of the single letters -p -l -a
    // ….
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QString::fromUtf8(
        "Tamsel draws the standard stereographic projection of a crystal in a window: type\n"
        "h k l and press 計算 (the cube at start, any cell through 格子定数). A crystal file\n"
        "(CIF) given as the one argument is opened at start; tamsel-render(1) draws the same\n"
        "projection from the command line, as PNG, SVG, PDF and JSON."));
    parser.addPositionalArgument(QStringLiteral("FILE.cif"),
                                 QStringLiteral("A crystal file to open (optional)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : kQtValueOptions) {
        // Registered with a value name, so the word after it is taken as its value and not as a
        // file.
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char* name : kQtFlagOptions) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }

    const QString name = QStringLiteral("tamsel");
    const QString more = QStringLiteral("Try '%1 --help' for more information.\n").arg(name);
    // An unknown option or a value option lacking its value ends here with exit code 2 and Qt's
    // message followed by the --help hint.
    if (!parser.parse(arguments))
        return CommandLineAnswer{
            2, {}, name + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n') + more};
    if (parser.isSet(help)) {
        // Qt's usage line names the running executable by its path; ours names the program.
        const QString text = parser.helpText();
        // The new usage line replaces Qt's first line; the rest, kept from its first newline on,
        // follows unchanged.
        return CommandLineAnswer{0,
                                 QStringLiteral("Usage: %1 [options]").arg(name) +
                                     text.mid(text.indexOf(QLatin1Char('\n'))),
                                 {}};
    }
    if (parser.isSet(version)) {
        return CommandLineAnswer{
            0, QStringLiteral("tamsel (Tamsel) %1\n").arg(QStringLiteral(TAMSEL_VERSION)), {}};
    }
    // Exactly one positional argument is allowed, and it lets the window start and open it; the
    // second one found is the one named in the message.
    if (parser.positionalArguments().size() > 1) {
        return CommandLineAnswer{2,
                                 {},
                                 QStringLiteral("%1: unexpected argument '%2'\n")
                                         .arg(name, parser.positionalArguments().at(1)) +
                                     more};
    }
    return std::nullopt;
}

QString crystal_file_argument(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* name : kQtValueOptions)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : kQtFlagOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    // Zero or several positional arguments, or a parse failure (--help is unknown here), give an
    // empty name.
    if (!parser.parse(arguments) || parser.positionalArguments().size() != 1)
        return {};
    return parser.positionalArguments().front();
}

std::optional<int> answer_command_line(int argc, char** argv) {
    if (argc <= 1)
        return std::nullopt;
    // A core application only: --help must work without a display.
    int core_argc = argc;
    QCoreApplication core(core_argc, argv);
    const auto answer = answer_command_line(QCoreApplication::arguments());
    if (!answer)
        return std::nullopt;
    // An empty text writes nothing, so only the stream that has something gets output.
    std::fputs(answer->out.toLocal8Bit().constData(), stdout);
    std::fputs(answer->err.toLocal8Bit().constData(), stderr);
    return answer->exit_code;
}

} // namespace tamsel
