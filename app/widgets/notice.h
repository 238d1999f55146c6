// A short message that tells the user why an input was refused, without stopping them.
#pragma once

#include <QLabel>

class QTimer;

namespace tamsel {

/// The status line along the bottom of the window: a strip of its own, where it covers no
/// control. show_near() shows a text there for a few seconds; a new text replaces the old one
/// and starts the time again. Nothing waits for it, and typing goes on in the box that has the
/// focus. The text wraps onto a second line; a text still too long for two lines is cut short
/// with "…" and shown whole in the tooltip; the text stays while the pointer rests on it.
/// text() is always the whole text.
class Notice : public QLabel {
    Q_OBJECT
  public:
    static constexpr int kShownMilliseconds = 5000;
    /// The size of the notice's font (points).
    static constexpr double kFontPoints = 7.5;

    explicit Notice(QWidget* parent);

    /// Shows `text` in the status line. `anchor` (the control the text is about) is not needed
    /// any more: the status line has its place.
    void show_near(const QWidget* anchor, const QString& text);

    /// Takes the text away at once (a later entry was accepted: the refusal is past).
    void withdraw();

    /// The text as the line shows it: whole, or cut short with "…" where it does not fit.
    QString shown_text() const { return shown_; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fit_text();
    QRect text_area() const;

    QTimer* timer_;
    QString shown_;
};

} // namespace tamsel
