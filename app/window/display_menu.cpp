/*
 * Builds the menu of the 表示 button, with one checkable action bound to the overbar setting of the
 * shared ProjectionState. Toggling it updates the state through set_overbar and emits changed().
 */
#include "app/window/display_menu.h"

#include "panels/wulff_settings.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace tamsel {

DisplayMenu::DisplayMenu(QWidget* window, const PanelControls& controls, ProjectionState& st)
    : QObject(window), st_(st) {
    button_ = qobject_cast<QPushButton*>(controls("表示"));
    button_->setToolTip(QStringLiteral("表示の設定（負の指数の書き方）"));
    menu_ = new QMenu(button_);
    menu_->setObjectName(QStringLiteral("表示メニュー"));
    overbar_ = menu_->addAction(QString::fromUtf8("負の指数に上線（1\u0305 1 0）"));
    overbar_->setObjectName(QStringLiteral("上線表示"));
    overbar_->setCheckable(true);
    // Set before connect, so this first setChecked does not run the lambda.
    overbar_->setChecked(st_.overbar);
    connect(overbar_, &QAction::toggled, this, [this](bool on) {
        set_overbar(st_, on);
        emit changed();
    });
    button_->setMenu(menu_);
}

} // namespace tamsel
