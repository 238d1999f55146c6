/*
 * Builds the panel for the user's own entries and keeps its controls in step with the shared state
 * `st_`. The constructor places each control from twip coordinates, wires the buttons and the list
 * to private slots, and calls kind_changed once before hiding the panel. Adding, showing,
 * recolouring and removing each call a function on `st_` and rebuild the list through show_state
 * only when that call reports success; clearing always rebuilds. After each change the panel emits
 * changed, and a refused addition sends its reason through refused. While `showing_` is set,
 * item_changed ignores list edits made by the code itself.
 */
#include "app/window/user_panel.h"

#include "app/window/panel_controls.h"

#include "panels/user_entries.h"
#include "poles/crystal_labels.h"
#include "render/output_mapping.h"
#include "render/pens.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

namespace tamsel {

namespace {

// Truncates toward zero instead of rounding: at 15 twips per pixel, both 1095 and 1100 twips give
// 73 pixels.
int whole_pixels(int twips) {
    return static_cast<int>(twips / kTwipsPerPixel);
}

// Each field is converted on its own, so the right edge can fall a pixel away from
// whole_pixels(left + width).
QRect twips(int left, int top, int width, int height) {
    return {whole_pixels(left), whole_pixels(top), whole_pixels(width), whole_pixels(height)};
}

/// The choices of the kind box, in its order.
struct KindChoice {
    const char* caption;
    UserKind kind;
    UserAxis axis;
};
// The kind box's items come from this table in order, and its currentIndex indexes back into it,
// so rows can only be reordered together with that index. Two rows share Trace and two share Cone;
// the axis tells them apart.
constexpr KindChoice kKinds[] = {
    {"面の極 (h k l)", UserKind::Plane, UserAxis::Plane},
    {"方向 [u v w]", UserKind::Direction, UserAxis::Direction},
    {"面のトレース (h k l)", UserKind::Trace, UserAxis::Plane},
    {"晶帯 [u v w]", UserKind::Trace, UserAxis::Direction},
    {"円錐 [u v w] の周り", UserKind::Cone, UserAxis::Direction},
    {"円錐 (h k l) の法線の周り", UserKind::Cone, UserAxis::Plane},
};

// Used both for the colour box and for each list line, so a line's swatch matches the colour box
// entry with the same palette index.
QIcon swatch(int colour) {
    const PaletteColour& c = palette_colour(colour);
    QPixmap p(12, 12);
    p.fill(QColor(c.red, c.green, c.blue));
    return QIcon(p);
}

} // namespace

UserPanel::UserPanel(ProjectionState& st, QWidget* parent)
    : CaptionFrame(QString::fromUtf8("極・方向・トレース・円錐"), parent), st_(st) {
    setObjectName(QStringLiteral("極設定"));
    setGeometry(twips(kLeft, kTop, kWidth, kHeight));
    // A click on the panel is not a pick on the picture under it.
    setAttribute(Qt::WA_NoMousePropagation);

    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("極種類"));
    for (const KindChoice& k : kKinds)
        kind_->addItem(QString::fromUtf8(k.caption));
    kind_->setGeometry(twips(120, 270, 2520, 330));
    family_ = new QCheckBox(QString::fromUtf8("族"), this);
    family_->setObjectName(QStringLiteral("極族"));
    family_->setToolTip(QString::fromUtf8("結晶の対称で等価なものすべて"));
    family_->setGeometry(twips(2760, 270, 660, 330));

    // Each column is 825 twips wide: a 180-twip label, then a 585-twip box. The columns start at
    // 120, 945, 1770 and 2595, so the fourth box ends at 3360, before the angle label at 3435.
    for (std::size_t i = 0; i < indices_.size(); ++i) {
        const int left = 120 + static_cast<int>(i) * 825;
        index_labels_[i] = new QLabel(this);
        index_labels_[i]->setGeometry(twips(left, 705, 180, 270));
        indices_[i] = new QLineEdit(this);
        indices_[i]->setObjectName(QStringLiteral("極指数%1").arg(i + 1));
        indices_[i]->setGeometry(twips(left + 180, 690, 585, 300));
        // Routes this box's keys through eventFilter, so Enter adds the entry and Esc hides the
        // panel.
        indices_[i]->installEventFilter(this);
    }
    angle_label_ = new QLabel(QString::fromUtf8("θ°"), this);
    angle_label_->setGeometry(twips(3435, 705, 300, 270));
    angle_ = new QLineEdit(this);
    angle_->setObjectName(QStringLiteral("極角度"));
    angle_->setGeometry(twips(3735, 690, 525, 300));
    angle_->installEventFilter(this);
    auto* colour_label = new QLabel(QString::fromUtf8("色"), this);
    colour_label->setGeometry(twips(120, 1125, 240, 270));
    colour_ = new QComboBox(this);
    colour_->setObjectName(QStringLiteral("極色"));
    for (int c = 0; c < static_cast<int>(tamsel::palette.size()); ++c)
        colour_->addItem(swatch(c),
                         from_utf8(std::string(tamsel::palette[static_cast<std::size_t>(c)].name)));
    // The colour box's index is the palette index that add_typed and recolour_selected pass on.
    colour_->setCurrentIndex(kUserDefaultColour);
    colour_->setGeometry(twips(360, 1095, 1380, 330));
    // The list opens as wide as its longest name (明るいマゼンタ), wider than the box.
    colour_->view()->setMinimumWidth(colour_->view()->sizeHintForColumn(0) + 8);
    add_ = new QPushButton(QString::fromUtf8("追加"), this);
    add_->setObjectName(QStringLiteral("極追加"));
    add_->setGeometry(twips(1800, 1080, 600, 375));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("極一覧"));
    list_->setGeometry(twips(120, 1500, 4140, 780));
    remove_ = new QPushButton(QString::fromUtf8("削除"), this);
    remove_->setObjectName(QStringLiteral("極削除"));
    remove_->setGeometry(twips(3180, 1080, 480, 375));
    recolour_ = new QPushButton(QString::fromUtf8("色変更"), this);
    recolour_->setObjectName(QStringLiteral("極色変更"));
    recolour_->setGeometry(twips(2460, 1080, 660, 375));
    clear_ = new QPushButton(QString::fromUtf8("全削除"), this);
    clear_->setObjectName(QStringLiteral("極全削除"));
    clear_->setGeometry(twips(3720, 1080, 540, 375));
    close_ = new QPushButton(QString::fromUtf8("閉じる"), this);
    close_->setObjectName(QStringLiteral("極閉じる"));
    close_->setGeometry(twips(3480, 240, 780, 375));

    connect(kind_, &QComboBox::currentIndexChanged, this, &UserPanel::kind_changed);
    connect(add_, &QPushButton::clicked, this, &UserPanel::add_typed);
    connect(list_, &QListWidget::itemChanged, this, &UserPanel::item_changed);
    connect(remove_, &QPushButton::clicked, this, &UserPanel::remove_selected);
    connect(recolour_, &QPushButton::clicked, this, &UserPanel::recolour_selected);
    connect(clear_, &QPushButton::clicked, this, [this] {
        clear_user_entries(st_);
        show_state();
        emit changed();
    });
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    // Sets the index labels and the angle box for the first kind before the panel is first shown.
    kind_changed();
    hide();
}

void UserPanel::kind_changed() {
    // currentIndex is −1 when nothing is selected, and max keeps the table index at 0 or above.
    const KindChoice& k = kKinds[std::max(0, kind_->currentIndex())];
    const bool hexagonal = is_hexagonal(st_);
    // The kinds name the indices the boxes take: four on a hexagonal cell.
    for (int i = 0; i < kind_->count(); ++i) {
        QString caption = QString::fromUtf8(kKinds[static_cast<std::size_t>(i)].caption);
        if (hexagonal)
            caption.replace(QStringLiteral("(h k l)"), QStringLiteral("(h k i l)"))
                .replace(QStringLiteral("[u v w]"), QStringLiteral("[u v t w]"));
        // Compares first, so repeated calls leave unchanged captions untouched.
        if (kind_->itemText(i) != caption)
            kind_->setItemText(i, caption);
    }
    const char* plane[] = {"h", "k", "i", "l"};
    const char* direction[] = {"u", "v", "t", "w"};
    for (std::size_t i = 0; i < indices_.size(); ++i) {
        // Three boxes: h k l; four on a hexagonal cell: h k i l.
        const std::size_t name = hexagonal || i < 2 ? i : 3;
        index_labels_[i]->setText(
            QString::fromUtf8(k.axis == UserAxis::Plane ? plane[name] : direction[name]));
        const bool used = hexagonal || i < 3;
        index_labels_[i]->setVisible(used);
        indices_[i]->setVisible(used);
    }
    // The angle box is only disabled, not hidden, for the other kinds; add_typed still reads its
    // text.
    const bool cone = k.kind == UserKind::Cone;
    angle_label_->setEnabled(cone);
    angle_->setEnabled(cone);
}

void UserPanel::show_state() {
    // Runs first, so the captions and index boxes follow a change of cell before the list is
    // rebuilt.
    kind_changed();
    // setCheckState and the new items fire itemChanged; the flag keeps item_changed from treating
    // them as the user's clicks.
    showing_ = true;
    list_->clear();
    for (const UserEntry& e : st_.user_entries) {
        auto* item =
            new QListWidgetItem(swatch(e.colour), from_utf8(user_entry_text(st_, e)), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.shown ? Qt::Checked : Qt::Unchecked);
    }
    showing_ = false;
}

void UserPanel::add_typed() {
    const KindChoice& k = kKinds[std::max(0, kind_->currentIndex())];
    TypedEntry typed;
    typed.kind = k.kind;
    typed.axis = k.axis;
    typed.four_indices = is_hexagonal(st_);
    // The boxes shown, in order: h k l, or h k i l.
    for (std::size_t i = 0; i < indices_.size(); ++i)
        typed.indices[i] = indices_[i]->text().toStdString();
    typed.family = family_->isChecked();
    typed.colour = colour_->currentIndex();
    typed.cone_angle = angle_->text().toStdString();
    const UserOutcome outcome = add_typed_entry(st_, typed);
    if (!outcome.accepted) {
        // The message is anchored at the 追加 button and adds that the list is unchanged.
        emit refused(add_, from_utf8(outcome.reason + " 一覧は元のままです。"));
        return;
    }
    show_state();
    list_->setCurrentRow(list_->count() - 1);
    emit changed();
}

void UserPanel::item_changed() {
    if (showing_)
        return;
    // The signal's item is not used: every row is checked, and show_user_entry reports which rows
    // actually changed. changed is emitted once for each such row.
    for (int row = 0; row < list_->count(); ++row) {
        const bool shown = list_->item(row)->checkState() == Qt::Checked;
        if (show_user_entry(st_, static_cast<std::size_t>(row), shown)) {
            // setText fires itemChanged again, so the flag stops this slot from re-entering
            // itself.
            showing_ = true;
            list_->item(row)->setText(
                from_utf8(user_entry_text(st_, st_.user_entries[static_cast<std::size_t>(row)])));
            showing_ = false;
            emit changed();
        }
    }
}

void UserPanel::remove_selected() {
    const int row = list_->currentRow();
    if (row < 0 || !remove_user_entry(st_, static_cast<std::size_t>(row)))
        return;
    show_state();
    // Keeps the selection on the row that took the removed row's place. Removing row 4 of 5 leaves
    // 4 rows and selects row 3; removing the last entry gives −1, which clears the selection.
    list_->setCurrentRow(std::min(row, list_->count() - 1));
    emit changed();
}

void UserPanel::recolour_selected() {
    const int row = list_->currentRow();
    if (row < 0 || !colour_user_entry(st_, static_cast<std::size_t>(row), colour_->currentIndex()))
        return;
    show_state();
    // Recolouring keeps the row count, so the same row stays selected.
    list_->setCurrentRow(row);
    emit changed();
}

// Installed only on the index and angle boxes. Returning true consumes Return, Enter and Esc so
// the line edit never sees them. All other events go to CaptionFrame.
bool UserPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            add_typed();
            return true;
        }
        if (key == Qt::Key_Escape) {
            hide();
            return true;
        }
    }
    return CaptionFrame::eventFilter(watched, event);
}

} // namespace tamsel
