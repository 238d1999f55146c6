// The picture's context menu (a right click): 「この極を追加」 puts the pole that the readout of
// the point names among the user's entries, 「この晶帯を固定」 keeps the zone through the pick
// and the point as a trace, 「ここへ傾斜」, while the holder is shown, tilts the holder so
// that the point's direction comes to the beam (the centre), and 「ここまでの経路」, while the
// holder is shown, draws the way from the zone axis on the beam to the zone axis whose mark
// stands at the point. A function of its own, so that
// whatever opens it (a right click, a right button released without a drag) shows the same menu.
#pragma once

#include "panels/readout.h"
#include "state/projection_state.h"

#include <functional>

class QMenu;
class QWidget;

namespace tamsel {

/// The menu for the point read `r`; an action that has nothing to do is disabled (「ここへ傾斜」
/// also where the holder does not reach, 「ここまでの経路」 where no zone axis's mark stands or
/// the way has no single great circle). `added` runs after an entry went in, the holder tilted
/// or the way was drawn (the picture was drawn anew). The menu deletes itself once
/// closed.
QMenu* picture_menu(QWidget* parent, ProjectionState& st, const PointReading& r,
                    std::function<void()> added);

} // namespace tamsel
