/*
 * Replaces Qt's message handler during start-up. begin_qt_start stores the one-line reason and
 * installs handle. Until end_qt_start, handle holds back messages, drops notes that mention
 * XDG_RUNTIME_DIR, and turns a fatal message into that line followed by an exit. end_qt_start
 * stops holding and passes the held messages to the previous handler, or to standard error when
 * there was none. handle stays installed, so the filtering goes on afterwards.
 */
#include "app/paint/program_start.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tamsel {

namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
};

struct StartState {
    QtMessageHandler previous = nullptr;
    bool holding = false;
    std::string line; ///< "program: why"
    std::vector<HeldMessage> held;
};

// A function-local static lets handle, which Qt calls as a plain function, reach the same state on
// every call.
StartState& start_state() {
    static StartState state;
    return state;
}

/// Qt notes that tell the user nothing: the runtime folder it falls back to by itself.
bool says_nothing(const QString& text) {
    return text.contains(QLatin1String("XDG_RUNTIME_DIR"));
}

void pass_on(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    StartState& s = start_state();
    if (s.previous)
        s.previous(type, context, text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    StartState& s = start_state();
    if (type == QtFatalMsg && s.holding) {
        std::fprintf(stderr, "%s\n", s.line.c_str());
        std::fflush(stderr);
        ::_exit(kNoDisplayExitCode);
    }
    if (says_nothing(text))
        return;
    if (s.holding) {
        s.held.push_back({type, text});
        return;
    }
    pass_on(type, context, text);
}

} // namespace

void begin_qt_start(const char* program, const std::string& why) {
    StartState& s = start_state();
    s.line = std::string(program) + ": " + why;
    s.holding = true;
    s.previous = qInstallMessageHandler(handle);
}

void end_qt_start() {
    StartState& s = start_state();
    s.holding = false;
    // The list is moved out and left empty before the messages pass on. Each gets a default
    // context, since the original context was not kept.
    for (const HeldMessage& m : std::exchange(s.held, {}))
        pass_on(m.type, QMessageLogContext(), m.text);
}

std::string no_display_reason() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    std::string why = "no usable display, the window cannot open";
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return why + " (the Qt platform '" + platform.toStdString() + "' does not start)";
    if (display.isEmpty() && wayland.isEmpty())
        return why + " (DISPLAY is not set)";
    if (display.isEmpty())
        return why + " (DISPLAY is not set; WAYLAND_DISPLAY needs QT_QPA_PLATFORM=wayland)";
    return why + " (the display '" + display.toStdString() + "' does not answer)";
}

} // namespace tamsel
