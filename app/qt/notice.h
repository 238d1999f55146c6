// A short message that tells the user why an input was refused, without stopping them.
#pragma once

#include <QLabel>

class QTimer;

namespace tamsel {

/// A framed label over the window's controls. show_near() puts the text just below `anchor`,
/// raises it and hides it again after a few seconds or at a click on it; nothing waits for it,
/// and typing goes on in the box that has the focus.
class Notice : public QLabel {
    Q_OBJECT
  public:
    static constexpr int kShownMilliseconds = 5000;

    explicit Notice(QWidget* parent);

    void show_near(const QWidget* anchor, const QString& text);

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QTimer* timer_;
};

} // namespace tamsel
