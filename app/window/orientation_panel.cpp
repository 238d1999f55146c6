/*
 * Drives the orientation frame (方位) in the main window. It holds boxes for three Euler angles, the
 * nine matrix entries, an axis [uvw] or [uvtw] with a turn angle, and the arrow step. Enter in a
 * box or OK hands that group's texts to the matching enter_ function, which changes the state; the
 * boxes are then refilled from the state and view_changed is emitted. angles_edited_ and
 * matrix_edited_ record which group was typed into last. shown_key_ records the view the boxes
 * were filled from, so view_may_have_changed refills them only when that view differs. An event
 * filter closes the frame on Esc and spreads a pasted matrix over all nine boxes; Ctrl+Shift+C
 * copies the orientation.
 */
#include "app/window/orientation_panel.h"

#include "app/window/panel_keys.h"
#include "app/window/window_layout.h"
#include "poles/crystal_labels.h"
#include "render/output_mapping.h"

#include "app/widgets/notice.h"
#include "app/window/panel_controls.h"
#include "panels/number_text.h"
#include "panels/orientation.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include <algorithm>

namespace tamsel {

namespace {

// These names fix the array order: angles_ is φ1 Φ φ2, matrix_ is row by row g11…g33, and uvtw_ is
// u v t w, so index 2 is t and index 3 is w.
const char* const kAngleBoxes[] = {"方位φ1", "方位Φ", "方位φ2"};
const char* const kMatrixBoxes[] = {"方位g11", "方位g12", "方位g13", "方位g21", "方位g22",
                                    "方位g23", "方位g31", "方位g32", "方位g33"};
const char* const kAxisBoxes[] = {"方位u", "方位v", "方位t", "方位w"};

} // namespace

OrientationPanel::OrientationPanel(QWidget* window, const Controls& controls, ProjectionState& st,
                                   Notice* notice)
    : QObject(window), st_(st), notice_(notice) {
    const auto box = [&controls](const char* name) {
        return qobject_cast<QLineEdit*>(controls(name));
    };
    button_ = qobject_cast<QPushButton*>(controls("方位"));
    frame_ = qobject_cast<QGroupBox*>(controls("方位設定"));
    frame_->setAttribute(Qt::WA_NoMousePropagation); // a click on it is no pick
    for (std::size_t i = 0; i < angles_.size(); ++i)
        angles_[i] = box(kAngleBoxes[i]);
    for (std::size_t i = 0; i < matrix_.size(); ++i)
        matrix_[i] = box(kMatrixBoxes[i]);
    for (std::size_t i = 0; i < uvtw_.size(); ++i)
        uvtw_[i] = box(kAxisBoxes[i]);
    step_ = box("方位刻み");
    turn_angle_ = box("方位回転角");
    about_direction_ = qobject_cast<QRadioButton*>(controls("方位軸uvw"));
    about_pick_ = qobject_cast<QRadioButton*>(controls("方位軸ピック"));
    about_centre_ = qobject_cast<QRadioButton*>(controls("方位軸中心"));
    // Turning about the typed direction is the axis chosen at start.
    about_direction_->setChecked(true);
    ok_ = qobject_cast<QPushButton*>(controls("方位OK"));
    close_ = qobject_cast<QPushButton*>(controls("方位閉じる"));
    turn_ = qobject_cast<QPushButton*>(controls("方位回す"));
    // The step box is filled once here; on_open fills it again each time the panel opens.
    write_box(step_, from_utf8(box_text(st_.arrow_degrees)));

    keys_ = new PanelKeys(button_, frame_, [this] { close_panel(); });
    connect(button_, &QPushButton::clicked, this, &OrientationPanel::on_open);
    connect(ok_, &QPushButton::clicked, this, &OrientationPanel::on_ok);
    connect(close_, &QPushButton::clicked, this, &OrientationPanel::close_panel);
    connect(turn_, &QPushButton::clicked, this, &OrientationPanel::on_turn_about_direction);
    for (QLineEdit* b : angles_) {
        // textEdited fires only for typing, not for text set by code, so refills leave the flags
        // as they are. Typing in an angle box makes the angles the group OK will take.
        connect(b, &QLineEdit::textEdited, this, [this] {
            angles_edited_ = true;
            matrix_edited_ = false;
        });
        connect(b, &QLineEdit::returnPressed, this, &OrientationPanel::take_angles);
    }
    for (QLineEdit* b : matrix_) {
        connect(b, &QLineEdit::textEdited, this, [this] {
            matrix_edited_ = true;
            angles_edited_ = false;
        });
        connect(b, &QLineEdit::returnPressed, this, &OrientationPanel::take_matrix);
        b->installEventFilter(this); // a pasted matrix fills all nine
    }
    connect(step_, &QLineEdit::returnPressed, this, &OrientationPanel::take_step);
    connect(turn_angle_, &QLineEdit::returnPressed, this,
            &OrientationPanel::on_turn_about_direction);
    for (QLineEdit* b : uvtw_)
        connect(b, &QLineEdit::returnPressed, this, &OrientationPanel::on_turn_about_direction);
    for (QWidget* c : frame_->findChildren<QWidget*>())
        c->installEventFilter(this); // Esc closes the panel

    // The shortcut belongs to the window, so Ctrl+Shift+C copies the orientation even while the
    // frame is hidden.
    auto* copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), window);
    copy->setObjectName(QStringLiteral("orientationCopyShortcut"));
    connect(copy, &QShortcut::activated, this, &OrientationPanel::copy_orientation);
}

bool OrientationPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close_panel();
            return true;
        }
        // A paste is taken over only in a matrix box and only when paste_matrix reads a matrix.
        // Otherwise the key goes on as an ordinary paste.
        if (key->matches(QKeySequence::Paste) &&
            std::find(matrix_.begin(), matrix_.end(), watched) != matrix_.end() && paste_matrix())
            return true;
    }
    return QObject::eventFilter(watched, event);
}

// A change to any of these: the centre's indices, the turn's cosine and sine, or the six cell
// parameters, makes the shown boxes out of date.
std::array<double, 11> OrientationPanel::view_key() const {
    return {st_.centre_h, st_.centre_k, st_.centre_l,   st_.turn_cos,  st_.turn_sin,  st_.cell.a,
            st_.cell.b,   st_.cell.c,   st_.cell.alpha, st_.cell.beta, st_.cell.gamma};
}

void OrientationPanel::show_axis_boxes() {
    // On a hexagonal cell 方位t stands third, where 方位w stands otherwise, and 方位w moves
    // right of it: the boxes read u v t w from left to right.
    const bool hexagonal = is_hexagonal(st_);
    const auto left = [](const char* name) {
        // Layout positions are in twips. Dividing by kTwipsPerPixel and rounding gives the pixel x
        // used by move.
        return static_cast<int>(std::lround(layout_row(name)->left / kTwipsPerPixel));
    };
    // On a cell that is not hexagonal, each box keeps its own layout position and t is hidden. On
    // a hexagonal cell the two boxes swap positions and t shows.
    const int w_left = left(hexagonal ? "方位t" : "方位w");
    const int t_left = left(hexagonal ? "方位w" : "方位t");
    QLineEdit* t = uvtw_[2];
    QLineEdit* w = uvtw_[3];
    w->move(w_left, w->y());
    t->move(t_left, t->y());
    t->setVisible(hexagonal);
    about_direction_->setText(hexagonal ? from_utf8("軸 [uvtw]") : from_utf8("軸 [uvw]"));
}

void OrientationPanel::view_may_have_changed() {
    // Refilling replaces anything typed but not yet taken, so it happens only while the frame is
    // open and the view really differs.
    if (frame_->isVisible() && view_key() != shown_key_) {
        show_view();
        show_axis_boxes();
    }
}

void OrientationPanel::show_view() {
    shown_key_ = view_key();
    // The flags drop with every refill, so an OK right after a refill takes neither the angles nor
    // the matrix.
    angles_edited_ = matrix_edited_ = false;
    const auto texts = orientation_box_texts(st_);
    // When no texts can be formed, the boxes keep what they showed, although shown_key_ already
    // records this view.
    if (!texts)
        return;
    for (std::size_t i = 0; i < angles_.size(); ++i)
        write_box(angles_[i], from_utf8(texts->angles[i]));
    for (std::size_t i = 0; i < matrix_.size(); ++i)
        write_box(matrix_[i], from_utf8(texts->matrix[i]));
}

void OrientationPanel::on_open() {
    keys_->toggle([this] {
        write_box(step_, from_utf8(box_text(st_.arrow_degrees)));
        show_view();
        show_axis_boxes();
    });
}

void OrientationPanel::close_panel() {
    // Focus is checked before hiding, since afterwards no widget in the frame can hold it. It goes
    // back to the button only when it was inside the frame.
    const bool had_focus = frame_->isAncestorOf(QApplication::focusWidget());
    frame_->hide();
    if (had_focus)
        button_->setFocus();
}

void OrientationPanel::take_step() {
    const OrientationEntry entry = enter_arrow_step(st_, step_->text().toStdString());
    // The box is rewritten either way: after a refusal it shows the step still in force.
    write_box(step_, from_utf8(box_text(st_.arrow_degrees)));
    if (entry.accepted)
        notice_->withdraw();
    else
        notice_->show_near(step_, from_utf8(entry.reason));
}

void OrientationPanel::take_angles() {
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = angles_[i]->text().toStdString();
    const OrientationEntry entry = enter_euler_texts(st_, texts);
    if (!entry.accepted) {
        // A refused entry is reported beside OK; nothing in the state changed.
        notice_->show_near(ok_, from_utf8(entry.reason)); // the boxes keep what was typed
        return;
    }
    notice_->withdraw();
    show_view();
    emit view_changed();
}

void OrientationPanel::take_matrix() {
    std::array<std::string, 9> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = matrix_[i]->text().toStdString();
    const OrientationEntry entry = enter_matrix_texts(st_, texts);
    if (!entry.accepted) {
        notice_->show_near(ok_, from_utf8(entry.reason));
        return;
    }
    notice_->withdraw();
    show_view();
    emit view_changed();
}

void OrientationPanel::on_ok() {
    // The step, when it was changed; then the angles or the matrix, whichever was typed last.
    if (step_->text() != from_utf8(box_text(st_.arrow_degrees))) {
        const OrientationEntry entry = enter_arrow_step(st_, step_->text().toStdString());
        if (!entry.accepted) {
            write_box(step_, from_utf8(box_text(st_.arrow_degrees)));
            notice_->show_near(step_, from_utf8(entry.reason));
            return;
        }
        write_box(step_, from_utf8(box_text(st_.arrow_degrees)));
        notice_->withdraw();
    }
    // When neither group was typed into since the last refill, OK changes only the step, if that.
    if (matrix_edited_)
        take_matrix();
    else if (angles_edited_)
        take_angles();
}

void OrientationPanel::on_turn_about_direction() {
    // Pick takes precedence over centre; with neither checked, the typed direction is the axis.
    const TurnAxis axis = about_pick_->isChecked()     ? TurnAxis::Pick
                          : about_centre_->isChecked() ? TurnAxis::Centre
                                                       : TurnAxis::Direction;
    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = uvtw_[i]->text().toStdString();
    const std::string angle = turn_angle_->text().toStdString();
    // A hexagonal cell passes all four indices. Otherwise t (texts[2]) is dropped and u, v, w go
    // to enter_turn.
    const OrientationEntry entry =
        is_hexagonal(st_) ? enter_turn_four_indices(st_, axis, angle, texts)
                          : enter_turn(st_, axis, angle, {texts[0], texts[1], texts[3]});
    if (!entry.accepted) {
        notice_->show_near(turn_, from_utf8(entry.reason));
        return;
    }
    notice_->withdraw();
    show_view();
    emit view_changed();
}

void OrientationPanel::copy_orientation() const {
    const std::string text = orientation_text(st_);
    // When orientation_text is empty, the clipboard is left as it was.
    if (!text.empty())
        QApplication::clipboard()->setText(from_utf8(text));
}

bool OrientationPanel::paste_matrix() {
    // read_matrix_text yields nine numbers or nothing. Nothing makes the paste fall through to the
    // box's own handling.
    const auto m = read_matrix_text(QApplication::clipboard()->text().toStdString());
    if (!m)
        return false; // an ordinary paste into the box
    for (std::size_t i = 0; i < matrix_.size(); ++i)
        write_box(matrix_[i], from_utf8(box_text((*m)[i])));
    // Marking the matrix as typed makes the next OK take the pasted matrix rather than the angles.
    matrix_edited_ = true;
    angles_edited_ = false;
    return true;
}

} // namespace tamsel
