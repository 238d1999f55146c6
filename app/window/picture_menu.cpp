#include "app/window/picture_menu.h"

#include "panels/holder.h"
#include "panels/user_entries.h"

#include <QMenu>

#include <array>

namespace tamsel {

namespace {

/// How near (twips) a zone axis's mark must lie to the point for 「ここまでの経路」: 8 pixels.
constexpr double kWayEndRadiusTwips = 120;

} // namespace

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
    // While the holder is shown: the way from the zone axis on the beam to the zone axis whose
    // mark stands within a few pixels of the point.
    QAction* way = menu->addAction(QString::fromUtf8("ここまでの経路"));
    way->setObjectName(QStringLiteral("pathHere"));
    const auto to =
        st.holder.shown ? zone_axis_near_point(st, r.x, r.y, kWayEndRadiusTwips) : std::nullopt;
    const auto from = to ? beam_zone_axis(st) : std::nullopt;
    const bool drawable = from && !holder_path_problem(st, *from, *to);
    way->setEnabled(drawable);
    if (drawable)
        QObject::connect(way, &QAction::triggered, menu,
                         [&st, ends = std::array{*from, *to}, added] {
                             if (!set_holder_path(st, ends[0], ends[1]) && added)
                                 added();
                         });
    return menu;
}

} // namespace tamsel
