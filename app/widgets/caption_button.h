// A push button whose caption wraps onto further lines when it is wider than the button, as
// the layout's narrow two-line buttons ("ウルフネット非表示") need. Return and Enter press it
// when it has the focus, as Space does.
#pragma once

#include <QPushButton>

namespace tamsel {

class CaptionButton : public QPushButton {
    Q_OBJECT
  public:
    CaptionButton(const QString& caption, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tamsel
