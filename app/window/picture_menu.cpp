#include "app/window/picture_menu.h"

#include "panels/holder.h"
#include "panels/user_entries.h"

#include <QMenu>

namespace tamsel {

QMenu* picture_menu(QWidget* parent, ProjectionState& st, const PointReading& r,
                    std::function<void()> added) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("pictureMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto item = [&](const char* caption, const char* name,
                          const std::optional<UserEntry>& entry) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromUtf8(name));
        action->setEnabled(entry.has_value());
        if (entry)
            QObject::connect(action, &QAction::triggered, menu, [&st, e = *entry, added] {
                if (add_user_entry(st, e).accepted && added)
                    added();
            });
    };
    item("この極を追加", "addPole", nearest_pole_entry(r));
    item("この晶帯を固定", "keepZone", zone_entry(r));
    // While the holder is shown: the tilts that bring the point's direction to the beam, where
    // the holder reaches them.
    QAction* tilt = menu->addAction(QString::fromUtf8("ここへ傾斜"));
    tilt->setObjectName(QStringLiteral("tiltHere"));
    const bool reached = st.holder.shown && r.holder_tilts && r.holder_tilts->reach.both();
    tilt->setEnabled(reached);
    if (reached)
        QObject::connect(tilt, &QAction::triggered, menu, [&st, t = r.holder_tilts->tilts, added] {
            if (!tilt_holder(st, t) && added)
                added();
        });
    return menu;
}

} // namespace tamsel
