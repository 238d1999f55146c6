// What the window's panels share: their controls taken from the window's layout by name, the
// texts of the rooms below (UTF-8) as Qt's, and the way the program writes a value into a box.
#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace tamsel {

/// The window's control of a layout row by its name.
using PanelControls = std::function<QWidget*(const char* name)>;

/// A text of the rooms below, which hold UTF-8, as Qt's.
inline QString from_utf8(const std::string& utf8) {
    return QString::fromStdString(utf8);
}
inline QString from_utf8(const char* utf8) {
    return QString::fromUtf8(utf8);
}

/// What the program writes into a box shows from its start: a long name in a narrow box shows
/// its beginning, not its end.
inline void write_box(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
}

} // namespace tamsel
