// 表示: a button left of the picture whose menu holds how the picture writes what it shows:
// 負の指数に上線 (negative indices of the labels with a bar over their digits, 1̄ 1 0).
#pragma once

#include "app/window/panel_controls.h"
#include "state/projection_state.h"

#include <QObject>

class QAction;
class QMenu;
class QPushButton;
class QWidget;

namespace tamsel {

class DisplayMenu : public QObject {
    Q_OBJECT
  public:
    /// Takes the button 表示 from the window's layout. A child of `window`.
    DisplayMenu(QWidget* window, const PanelControls& controls, ProjectionState& st);

    QAction* overbar_action() const { return overbar_; }

  signals:
    /// A setting changed and the picture was drawn again.
    void changed();

  private:
    ProjectionState& st_;
    QPushButton* button_ = nullptr; ///< 表示
    QMenu* menu_ = nullptr;
    QAction* overbar_ = nullptr; ///< 負の指数に上線
};

} // namespace tamsel
