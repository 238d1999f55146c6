// What the window's panels share: their controls taken from the window's layout by name, the
// texts of the rooms below (UTF-8) as Qt's, and the way the program writes a value into a box.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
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

/// A rectangle given in twips as the window's pixels (15 twips a pixel).
inline QRect twips_rect(int left, int top, int width, int height) {
    const auto px = [](int t) { return t / 15; };
    return {px(left), px(top), px(width), px(height)};
}

/// The controls a panel builds for itself, each a child of `panel` at `at`, named (but a
/// caption) so that the window's tests find it.
inline QLabel* panel_label(QWidget* panel, const char* text, QRect at) {
    auto* l = new QLabel(QString::fromUtf8(text), panel);
    l->setGeometry(at);
    return l;
}
inline QLineEdit* panel_box(QWidget* panel, const char* name, QRect at) {
    auto* b = new QLineEdit(panel);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(at);
    return b;
}
inline QPushButton* panel_button(QWidget* panel, const char* name, const char* caption, QRect at) {
    auto* b = new QPushButton(QString::fromUtf8(caption), panel);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(at);
    return b;
}
inline QRadioButton* panel_option(QWidget* panel, const char* name, const char* caption, QRect at) {
    auto* o = new QRadioButton(QString::fromUtf8(caption), panel);
    o->setObjectName(QString::fromUtf8(name));
    o->setGeometry(at);
    return o;
}
inline QCheckBox* panel_check(QWidget* panel, const char* name, const char* caption, QRect at) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), panel);
    c->setObjectName(QString::fromUtf8(name));
    c->setGeometry(at);
    return c;
}

} // namespace tamsel
