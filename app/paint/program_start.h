// Starting a Qt program from the command line: Qt's start-up notes that say nothing to the
// user kept quiet, and a platform that cannot start answered with one line and exit code 2
// instead of Qt's abort.
#pragma once

#include <string>

namespace tamsel {

/// Exit code of a program whose Qt platform cannot start (no display, say).
inline constexpr int kNoDisplayExitCode = 2;

/// Call before constructing the QGuiApplication or QApplication: Qt's messages are held back
/// from here. Should the platform not start, Qt's fatal message is replaced by the one line
/// "`program`: `why`" on standard error and the process exits with kNoDisplayExitCode.
void begin_qt_start(const char* program, const std::string& why);

/// Call once the application stands: the held messages are passed on, but for the note that
/// XDG_RUNTIME_DIR is not set, which is left out of every later message too.
void end_qt_start();

/// Why the window cannot open, for that line: the platform and the display it needs.
std::string no_display_reason();

} // namespace tamsel
