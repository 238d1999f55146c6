// The pointer readout of the window: what the direction under the pointer is, shown in the
// bottom strip of the window, and the zone through the pick and the pointer drawn over the
// picture box without becoming part of its picture.
#pragma once

#include "panels/readout.h"
#include "state/display_list.h"
#include "state/projection_state.h"

#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QString>

#include <optional>

class QLabel;
class QPainter;
class QWidget;

namespace tamsel {

class PictureBox;

class PointerReadout : public QObject {
    Q_OBJECT
  public:
    /// Shows the readout in `label`, follows the pointer over `picture` (which shows `list`,
    /// drawn from `st`) and copies the readout on Ctrl+C, also in a text box of the window
    /// without a selection (the boxes exist by then). All of them outlive it; it is a child of
    /// the label's window.
    PointerReadout(QLabel* label, PictureBox* picture, const ProjectionState& st,
                   const DisplayList& list);

    QLabel* label() const { return label_; }
    /// The readout as one line of plain text (what Ctrl+C copies); empty when there is none.
    QString line() const { return line_; }
    /// What the overlay draws now, in box pixels: the zone and the centre of the ring.
    const QPolygonF& zone_trace() const { return trace_; }
    std::optional<QPointF> ring_centre() const { return ring_; }

    /// What the point `at` of the box (pixels) reads, as the readout shows it (a pointer near
    /// a pole's mark reads the pole); nothing when the picture has no scale.
    std::optional<PointReading> reading_at(QPointF at) const;

    /// The picture may have been redrawn: the overlay of the old picture goes, and a pointer
    /// still over the box reads the new one.
    void picture_changed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// Reads the point `at` of the box (pixels) and shows what it says.
    void read_at(QPointF at);
    /// No pointer over the picture: empty readout, no overlay.
    void clear();
    void copy_line() const;
    /// A text box (QLineEdit or QPlainTextEdit) with text selected.
    static bool box_has_selection(const QObject* box);
    void paint_overlay(QPainter& painter) const;
    /// Sets what the overlay draws and repaints where it was and where it is now.
    void set_overlay(QPolygonF trace, std::optional<QPointF> ring);

    QLabel* label_ = nullptr;
    PictureBox* picture_ = nullptr;
    const ProjectionState& st_;
    const DisplayList& list_;
    std::optional<QPointF> pointer_;  ///< over the box (pixels), while it is there
    unsigned long read_revision_ = 0; ///< the picture's revision the overlay belongs to
    QString line_;
    QPolygonF trace_;
    std::optional<QPointF> ring_;
    QRect overlay_rect_; ///< where the overlay painted (box pixels)
};

} // namespace tamsel
