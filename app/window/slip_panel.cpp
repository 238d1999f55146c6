/*
 * Builds the slip window as a Qt tool window laid out in twips, and keeps its controls and table
 * in step with the SlipState held in the projection state. Control changes lead to take_settings,
 * which reads every control into a copy of that state and hands it to set_slip. On success it
 * refills the controls and emits drawing_changed; on a refusal the Japanese text goes to the
 * result line and the notice instead. show_settings fills the controls with filling_ set, so the
 * signals they raise meanwhile do not call take_settings again. show_table skips the rebuild when
 * a text key of its summary and rows equals the one last shown.
 */
#include "app/window/slip_panel.h"

#include "app/widgets/notice.h"
#include "app/window/panel_keys.h"
#include "panels/number_text.h"
#include "panels/slip.h"
#include "poles/crystal_labels.h"
#include "render/output_mapping.h"
#include "render/pens.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>

#include <cmath>
#include <limits>

namespace tamsel {

namespace {

/// The choices of the set, in the order of the list.
struct SetChoice {
    const char* caption;
    std::vector<SlipSet> sets;
};
// The list's order is the combo box's order: take_settings indexes it by currentIndex, and
// show_settings finds the index by comparing the sets, falling back to the last entry.
const std::vector<SetChoice>& set_choices() {
    static const std::vector<SetChoice> choices{
        {"fcc {1 1 1}<1 1 0>", {SlipSet::Fcc}},
        {"bcc {1 1 0}<1 1 1>", {SlipSet::Bcc}},
        {"bcc {1 1 2}<1 1 1>", {SlipSet::Bcc112}},
        {"hcp（底面・柱面・錐面 <a>・<c+a>）",
         {SlipSet::HcpBasal, SlipSet::HcpPrismatic, SlipSet::HcpPyramidalA,
          SlipSet::HcpPyramidalCA}},
        {"hcp 底面 {0 0 0 1}<1 1 -2 0>", {SlipSet::HcpBasal}},
        {"hcp 柱面 {1 0 -1 0}<1 1 -2 0>", {SlipSet::HcpPrismatic}},
        {"hcp 錐面 <a> {1 0 -1 1}<1 1 -2 0>", {SlipSet::HcpPyramidalA}},
        {"hcp 錐面 <c+a> {1 1 -2 2}<1 1 -2 -3>", {SlipSet::HcpPyramidalCA}},
        {"なし（入力した系だけ）", {}},
    };
    return choices;
}

/// The number in a box, or NaN (refused by the procedure that takes it).
double box_number(const QLineEdit* box) {
    return read_box_number(box->text().toStdString())
        .value_or(std::numeric_limits<double>::quiet_NaN());
}

// Reads the three boxes of a direction or a plane in order; any unreadable box gives NaN in its
// place.
std::array<double, 3> boxes_numbers(const std::array<QLineEdit*, 3>& boxes) {
    return {box_number(boxes[0]), box_number(boxes[1]), box_number(boxes[2])};
}

QColor rank_colour(int rank) {
    // Ranks count from 1, so rank 1 takes the first entry of kSlipRankColours.
    const PaletteColour& c = palette_colour(kSlipRankColours[static_cast<std::size_t>(rank - 1)]);
    return {c.red, c.green, c.blue};
}

} // namespace

SlipPanel::SlipPanel(QWidget* window, const PanelControls& controls, ProjectionState& st,
                     Notice* notice)
    : QWidget(window, Qt::Tool), st_(st), notice_(notice) {
    setObjectName(QStringLiteral("すべり系設定"));
    setWindowTitle(QString::fromUtf8("すべり系"));
    // Only the size of the twips rectangle is used; the panel keeps that fixed size.
    setFixedSize(twips_rect(0, 0, kWidth, kHeight).size());
    button_ = qobject_cast<QPushButton*>(controls("すべり系"));
    button_->setToolTip(QString::fromUtf8("すべり系のシュミット因子とすべり線の向き"));

    // Each helper creates its control as a child of the panel at a twips rectangle, with the given
    // name and caption.
    const auto label = [this](const char* text, QRect at) { return panel_label(this, text, at); };
    const auto box = [this](const char* name, QRect at) { return panel_box(this, name, at); };
    const auto option = [this](const char* name, const char* caption, QRect at) {
        return panel_option(this, name, caption, at);
    };
    const auto button = [this](const char* name, const char* caption, QRect at) {
        return panel_button(this, name, caption, at);
    };

    // The set, and the symmetry it is generated under.
    label("組", twips_rect(120, 120, 360, 300));
    set_ = new QComboBox(this);
    set_->setObjectName(QStringLiteral("すべり組"));
    set_->setGeometry(twips_rect(480, 105, 3600, 330));
    for (const SetChoice& c : set_choices())
        set_->addItem(QString::fromUtf8(c.caption));
    crystal_symmetry_ =
        panel_check(this, "すべり結晶対称", "結晶の対称で生成", twips_rect(4200, 120, 2280, 300));
    crystal_symmetry_->setToolTip(
        QString::fromUtf8("組の系を結晶のラウエ群で生成します（対称が低いと系は減ります）"));

    // Systems of one's own.
    label("入力", twips_rect(120, 480, 480, 300));
    typed_ = box("すべり入力", twips_rect(600, 480, 5880, 300));
    typed_->setPlaceholderText(QString::fromUtf8("(h k l)[u v w] を空白か ; で区切って"));

    // The load.
    label("荷重方向", twips_rect(120, 840, 960, 300));
    load_centre_ = option("すべり荷重中心", "中心", twips_rect(1080, 840, 840, 300));
    load_direction_ = option("すべり荷重方向", "方向", twips_rect(1920, 840, 840, 300));
    const char* const load_names[] = {"すべり荷重u", "すべり荷重v", "すべり荷重w"};
    for (std::size_t i = 0; i < load_.size(); ++i)
        load_[i] = box(load_names[i], twips_rect(2760 + static_cast<int>(i) * 600, 840, 540, 300));
    load_pick_ = button("すべり荷重ピック", "ピックから", twips_rect(4620, 825, 1860, 330));
    load_pick_->setToolTip(QString::fromUtf8("図でピックした方向を荷重方向にします"));

    // The load's options and the surface's are two choices.
    auto* load_choice = new QButtonGroup(this);
    load_choice->addButton(load_centre_);
    load_choice->addButton(load_direction_);

    // The surface of the traces.
    label("表面", twips_rect(120, 1200, 960, 300));
    surface_projection_ = option("すべり表面投影面", "投影面", twips_rect(1080, 1200, 960, 300));
    surface_plane_ = option("すべり表面面", "面", twips_rect(2040, 1200, 720, 300));
    const char* const surface_names[] = {"すべり表面h", "すべり表面k", "すべり表面l"};
    for (std::size_t i = 0; i < surface_.size(); ++i)
        surface_[i] =
            box(surface_names[i], twips_rect(2760 + static_cast<int>(i) * 600, 1200, 540, 300));

    auto* surface_choice = new QButtonGroup(this);
    surface_choice->addButton(surface_projection_);
    surface_choice->addButton(surface_plane_);

    // How many ranks are drawn, and the settings taken.
    label("描く順位", twips_rect(120, 1560, 960, 300));
    ranks_ = new QComboBox(this);
    ranks_->setObjectName(QStringLiteral("すべり順位"));
    ranks_->setGeometry(twips_rect(1080, 1545, 1200, 330));
    for (const char* r : {"1 位まで", "2 位まで", "3 位まで"})
        ranks_->addItem(QString::fromUtf8(r));
    apply_ = button("すべり適用", "適用", twips_rect(4620, 1545, 1860, 330));

    result_ = label("", twips_rect(120, 1920, 6360, 300));
    result_->setObjectName(QStringLiteral("すべり結果"));

    // The table, sorted by m from the highest.
    table_ = new QTableWidget(0, 6, this);
    table_->setObjectName(QStringLiteral("すべり表"));
    table_->setGeometry(twips_rect(120, 2280, 6360, 2760));
    table_->setHorizontalHeaderLabels({QString::fromUtf8("順位"), QString::fromUtf8("すべり系"),
                                       QStringLiteral("m"), QString::fromUtf8("φ (°)"),
                                       QString::fromUtf8("λ (°)"),
                                       QString::fromUtf8("トレース (°)")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setToolTip(QString::fromUtf8(
        "m = cos φ · cos λ。面と方向は荷重に向く符号で書きます。トレースは表面上のすべり線の向き"
        "（画面の x から反時計回り、0〜180°）"));
    close_ = button("すべり閉じる", "閉じる", twips_rect(5580, 5145, 900, 360));

    // Esc and a second click of the button both come through PanelKeys, which closes with close(),
    // so closeEvent runs.
    keys_ = new PanelKeys(button_, this, [this] { close(); });
    connect(button_, &QPushButton::clicked, this, &SlipPanel::toggle);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(apply_, &QPushButton::clicked, this, &SlipPanel::take_settings);
    connect(load_pick_, &QPushButton::clicked, this, &SlipPanel::take_load_from_pick);
    // activated comes from the user picking an item, so each choice takes effect at once.
    for (QComboBox* c : {set_, ranks_})
        connect(c, &QComboBox::activated, this, [this] {
            if (!filling_)
                take_settings();
        });
    // toggled also fires when show_settings sets the box, hence the filling_ check.
    connect(crystal_symmetry_, &QCheckBox::toggled, this, [this] {
        if (!filling_)
            take_settings();
    });
    for (QRadioButton* o : {load_centre_, load_direction_, surface_projection_, surface_plane_})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !filling_)
                take_settings();
        });
    connect(typed_, &QLineEdit::returnPressed, this, &SlipPanel::take_settings);
    for (QLineEdit* b : load_)
        connect(b, &QLineEdit::returnPressed, this, [this] {
            // When the direction option was not yet checked, its toggled signal already runs
            // take_settings once before the explicit call below.
            load_direction_->setChecked(true);
            take_settings();
        });
    for (QLineEdit* b : surface_)
        connect(b, &QLineEdit::returnPressed, this, [this] {
            surface_plane_->setChecked(true);
            take_settings();
        });
    // The panel starts hidden until its button is clicked.
    hide();
}

void SlipPanel::toggle() {
    keys_->toggle([this] {
        // The first opening puts the panel right of the window, where the screen has room, so
        // that it covers no part of the picture; later the user's own place is kept.
        if (!placed_) {
            placed_ = true;
            const QRect window = parentWidget()->frameGeometry();
            // The panel's frame is placed one pixel right of the window's frame, with the top
            // edges level; a window frame from x 100 to 899 gives a panel at x 900.
            const QRect wanted(window.topRight() + QPoint(1, 0), frameGeometry().size());
            // When the screen's available area cannot hold that rectangle whole, the panel stays
            // where Qt put it.
            if (const QScreen* screen = parentWidget()->screen();
                screen && screen->availableGeometry().contains(wanted))
                move(wanted.topLeft());
        }
        // The state is changed only through set_slip, on a copy of its SlipState.
        SlipState next = st_.slip;
        next.shown = true;
        // The first opening starts with the fcc set.
        if (next.sets.empty() && next.typed.empty())
            next.sets = {SlipSet::Fcc};
        set_slip(st_, next); // cannot refuse: the settings in force were taken before
        // Clears a refusal or summary left from before; show_settings refills it through
        // show_table.
        result_->clear();
        show_settings();
        emit drawing_changed(); // the systems appear
    });
}

void SlipPanel::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // When the systems are already hidden, nothing is set and no signal is emitted.
    if (!st_.slip.shown)
        return;
    SlipState next = st_.slip;
    next.shown = false;
    set_slip(st_, next);
    emit drawing_changed(); // the systems go with the panel
}

// A hidden panel skips the work; its next opening refreshes through show_settings.
void SlipPanel::view_may_have_changed() {
    if (isVisible())
        show_table();
}

void SlipPanel::show_settings() {
    filling_ = true;
    const SlipState& s = st_.slip;
    const auto& choices = set_choices();
    // Sets in the state that match no entry, compared in order as vectors, show as the last
    // choice.
    int chosen = static_cast<int>(choices.size()) - 1;
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].sets == s.sets)
            chosen = static_cast<int>(i);
    set_->setCurrentIndex(chosen);
    crystal_symmetry_->setChecked(s.crystal_symmetry);
    std::string typed;
    // The typed systems are rewritten from the state in the notation for the crystal's lattice,
    // joined by spaces.
    const bool hexagonal = is_hexagonal(st_);
    for (const SlipSystem& system : s.typed) {
        if (!typed.empty())
            typed += ' ';
        typed += slip_system_text(hexagonal, system);
    }
    write_box(typed_, from_utf8(typed));
    (s.load == SlipLoad::Centre ? load_centre_ : load_direction_)->setChecked(true);
    for (std::size_t i = 0; i < load_.size(); ++i)
        write_box(load_[i], from_utf8(box_text(s.load_direction[i])));
    (s.surface == SlipSurface::Projection ? surface_projection_ : surface_plane_)->setChecked(true);
    for (std::size_t i = 0; i < surface_.size(); ++i)
        write_box(surface_[i], from_utf8(box_text(s.surface_plane[i])));
    // Clamped to 1..kMostSlipRanks before it becomes an index, so any stored value selects an
    // item.
    ranks_->setCurrentIndex(std::clamp(s.ranks, 1, kMostSlipRanks) - 1);
    filling_ = false;
    // Clearing the key forces a rebuild even when the text is unchanged, for instance to recolour
    // the rows after shown changed.
    shown_table_.clear();
    show_table();
}

void SlipPanel::show_table() {
    const auto computed = slip_table(st_);
    if (const auto* refusal = std::get_if<SlipRefusal>(&computed)) {
        const std::string text = slip_refusal_japanese(*refusal);
        // The refusal text is its own key, so a refusal repeated unchanged leaves the table and
        // the result line untouched.
        if (text == shown_table_)
            return;
        shown_table_ = text;
        table_->setRowCount(0);
        result_->setText(from_utf8(text));
        return;
    }
    const SlipTable& table = std::get<SlipTable>(computed);
    const std::vector<SlipRowText> rows = slip_row_texts(table);
    std::string summary = "荷重 " + slip_indices_text(table.load_uvw, false) + "　表面 " +
                          slip_indices_text(table.surface.plane_hkl, true) + "　" +
                          std::to_string(rows.size()) + " 系";
    std::string key = summary;
    for (const SlipRowText& r : rows)
        key += "\n" + r.system + r.m + r.phi + r.lambda + r.trace;
    // Ranks are added because they change the colouring without changing any row text.
    key += std::to_string(st_.slip.ranks);
    if (key == shown_table_)
        return;
    shown_table_ = key;
    result_->setText(from_utf8(summary));
    result_->setToolTip(from_utf8(summary));
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SlipRowText& r = rows[i];
        const QString cells[] = {QString::number(r.rank), from_utf8(r.system), from_utf8(r.m),
                                 from_utf8(r.phi),        from_utf8(r.lambda), from_utf8(r.trace)};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Column 1, the system's indices, stays left-aligned; the number columns are
            // right-aligned.
            if (c != 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The ranks drawn in the colour they are drawn in.
            if (st_.slip.shown && r.rank <= st_.slip.ranks)
                item->setForeground(rank_colour(r.rank));
            table_->setItem(static_cast<int>(i), c, item);
        }
    }
    table_->resizeColumnsToContents();
}

void SlipPanel::refuse(const QString& reason) {
    result_->setText(reason);
    result_->setToolTip(reason);
    // Clearing shown_table_ makes the next show_table rewrite the result line that this reason now
    // fills.
    shown_table_.clear();
    notice_->show_near(this, reason);
}

void SlipPanel::take_settings() {
    SlipState next = st_.slip;
    next.shown = true;
    // A combo box with no current item gives -1, which std::max turns into the first choice.
    next.sets = set_choices()[static_cast<std::size_t>(std::max(0, set_->currentIndex()))].sets;
    next.crystal_symmetry = crystal_symmetry_->isChecked();
    // The typed systems are parsed first, so a refusal here returns before set_slip is called.
    auto typed = parse_slip_systems(typed_->text().toStdString(), is_hexagonal(st_));
    if (const auto* refusal = std::get_if<SlipRefusal>(&typed)) {
        refuse(from_utf8(slip_refusal_japanese(*refusal)));
        return; // the box keeps what was typed
    }
    next.typed = std::get<std::vector<SlipSystem>>(typed);
    next.load = load_centre_->isChecked() ? SlipLoad::Centre : SlipLoad::Direction;
    // The boxes are read only for the chosen option; with the centre chosen, the state keeps its
    // earlier direction.
    if (next.load == SlipLoad::Direction)
        next.load_direction = boxes_numbers(load_);
    next.surface = surface_projection_->isChecked() ? SlipSurface::Projection : SlipSurface::Plane;
    if (next.surface == SlipSurface::Plane)
        next.surface_plane = boxes_numbers(surface_);
    next.ranks = ranks_->currentIndex() + 1;
    // On a refusal the controls are not refilled, so they keep what the user entered for
    // correcting.
    if (const auto refusal = set_slip(st_, next)) {
        refuse(from_utf8(slip_refusal_japanese(*refusal)));
        return;
    }
    // On success the notice of an earlier refusal is withdrawn and the controls show the state's
    // values.
    notice_->withdraw();
    show_settings();
    emit drawing_changed();
}

void SlipPanel::take_load_from_pick() {
    // The state takes the load from the pick itself; a refusal and a success are handled as in
    // take_settings.
    if (const auto refusal = take_slip_load_from_pick(st_)) {
        refuse(from_utf8(slip_refusal_japanese(*refusal)));
        return;
    }
    notice_->withdraw();
    show_settings();
    emit drawing_changed();
}

} // namespace tamsel
