// The command line of the window program: --help and --version, answered before any window
// (and without a display); with no arguments the program starts its window.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tamsel {

struct CommandLineAnswer {
    int exit_code = 0;
    QString out; ///< for standard output
    QString err; ///< for standard error
};

/// Nothing when the program should start its window: no arguments, or only the options Qt
/// takes for itself (-platform NAME, -style NAME, -reverse …). Otherwise the text to print and
/// the exit code: 0 for --help and --version, 2 for an unknown option or an argument.
/// `arguments` starts with the program name, as QCoreApplication::arguments() does.
std::optional<CommandLineAnswer> answer_command_line(const QStringList& arguments);

/// The crystal file named as the one argument, or empty.
QString crystal_file_argument(const QStringList& arguments);

/// Answers --help and --version from main() before the QApplication is made; returns the
/// exit code when the program should end here.
std::optional<int> answer_command_line(int argc, char** argv);

} // namespace tamsel
