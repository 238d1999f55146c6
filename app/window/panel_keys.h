// What the keyboard does with a panel that a button opens: when the panel opens, the focus goes
// to its first field; Esc closes it wherever the focus is within it or on its button; Tab and
// Shift+Tab go round the panel's own controls (its OK and 閉じる among them) and never leave it
// for a control under it. A second press of the button closing the panel is the panel's own
// handler's part.
#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;

namespace tamsel {

class PanelKeys : public QObject {
    Q_OBJECT
  public:
    /// Watches the keys pressed in `panel` and on `button`; `close` closes the panel as its
    /// 閉じる would. A child of `panel`.
    PanelKeys(QAbstractButton* button, QWidget* panel, std::function<void()> close);
    ~PanelKeys() override;

    /// The panel has just been shown: the focus goes to its first field (a box where there is
    /// one, else its first control).
    void opened();

    /// A press of the panel's button: closes the panel when it is open, as Esc would;
    /// otherwise `fill` writes the panel's controls, and the panel is shown on top with the focus
    /// on its first field.
    void toggle(const std::function<void()>& fill);

    /// The panel's controls that Tab reaches, in their tab order.
    std::vector<QWidget*> tab_stops() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAbstractButton* button_;
    QWidget* panel_;
    std::function<void()> close_;
};

} // namespace tamsel
