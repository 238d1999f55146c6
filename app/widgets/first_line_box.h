// A multi-line text box of which only the first line is in sight, as the layout's index boxes
// are: their text starts as "1" and a line break, and the box is one line high.
#pragma once

#include <QPlainTextEdit>

namespace tamsel {

/// The most characters a box of the window holds (a number needs a few dozen): a paste of a
/// megabyte keeps only its start, so that every key press stays quick.
inline constexpr int kMaxBoxCharacters = 256;

/// A QPlainTextEdit whose caret stays on its first line, the one in sight. A click or a drag
/// anywhere in the box (below the first line included) places the caret on the first line at
/// the clicked column; keys that would take it below (↓, Page Down, Ctrl+End, a paste of
/// several lines) leave it at the end of the first line. The text itself is not changed: a
/// line break after the number stays where it is. The box holds at most kMaxBoxCharacters:
/// a paste or a drop keeps what fits, and a typed character beyond is left out.
class FirstLineBox : public QPlainTextEdit {
    Q_OBJECT
  public:
    FirstLineBox(const QString& text, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    /// The same event with its point moved onto the first line.
    QMouseEvent on_first_line(const QMouseEvent& event) const;
    void keep_caret_on_first_line();
};

} // namespace tamsel
