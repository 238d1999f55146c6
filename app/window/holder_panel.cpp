/*
 * Shows and edits the microscope specimen holder kept in the shared ProjectionState: the holder's
 * kind, limits and axis angle, the present tilts, a calibration, the tilts that bring a typed zone
 * axis onto the beam, the reachable zone axes, and a tilt path between two zone axes. Each editing
 * handler reads its boxes and calls a holder procedure on the state. On success it calls
 * accepted(), which refills every control through show_holder and emits view_changed. On refusal
 * refuse() shows the reason in the result line and in a notice. While show_holder writes the
 * controls, filling_ stays set so the signals those writes fire do not feed back into
 * take_settings. Opening the panel marks the holder shown in the state, and closing it clears that
 * mark.
 */
#include "app/window/holder_panel.h"

#include "app/window/panel_controls.h"

#include "app/widgets/notice.h"
#include "panels/holder.h"
#include "panels/number_text.h"
#include "panels/orientation.h"
#include "panels/readout.h"
#include "render/output_mapping.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdio>
#include <limits>

namespace tamsel {

namespace {

/// The zone axes the list offers, nearest the present tilts first.
constexpr std::size_t kListedZoneAxes = 60;

// Divides each edge by kTwipsPerPixel and truncates rather than rounds; with 15 twips a pixel,
// 4860 twips gives 324 pixels and 1020 gives 68.
QRect twips(int left, int top, int width, int height) {
    const auto px = [](int t) { return static_cast<int>(t / kTwipsPerPixel); };
    return {px(left), px(top), px(width), px(height)};
}

/// "12.37°": hundredths, a value that rounds to 0 written without a sign.
std::string degrees(double d) {
    char buf[32];
    // Rounds to hundredths first, so 12.3749 becomes 1237.49, then 1237, then 12.37. Adding 0.0
    // turns a negative zero into a positive one: -0.004 rounds to -0.0, and the text reads "0.00°"
    // rather than "-0.00°".
    std::snprintf(buf, sizeof buf, "%.2f°", std::round(d * 100) / 100 + 0.0);
    return buf;
}

/// "α 24.09° β -26.57°" (θ on a tilt-rotation holder).
std::string tilts_text(const HolderTilts& t, bool rotation) {
    // The second reading is labelled θ on a tilt-rotation holder and β otherwise, so the text
    // matches the caption that show_holder puts on the second box.
    return "α " + degrees(t.alpha) + (rotation ? " θ " : " β ") + degrees(t.beta);
}

std::string zone_text(const std::array<double, 3>& uvw) {
    return index_text({uvw[0], uvw[1], uvw[2]}, IndexForm::Direction);
}

/// Why the holder does not reach the tilts: " 範囲外（α）" and the like; empty when it does.
std::string reach_text(const Reach& r, bool rotation) {
    // Returns empty when both readings are in reach, names both when neither is, and otherwise
    // names the one that is out. For example, with alpha reached and beta not on a double-tilt
    // holder, it gives " 範囲外（β）".
    if (r.both())
        return "";
    if (!r.alpha && !r.beta)
        return " 範囲外（α, β）";
    return r.alpha ? (rotation ? " 範囲外（θ）" : " 範囲外（β）") : " 範囲外（α）";
}

/// The number in a box, or NaN (refused by the procedure that takes it).
double box_number(const QLineEdit* box) {
    // An unreadable or empty box gives NaN rather than 0, so a procedure refuses the entry instead
    // of tilting to zero.
    return read_box_number(box->text().toStdString())
        .value_or(std::numeric_limits<double>::quiet_NaN());
}

/// One row of the way's list: "17.63°  α 12.37° β -12.67°  中点", "0.00°  α 0.00° β 0.00°
/// [0 0 1] 始点", "25.24°  α … β …  [1 1 3]", with 範囲外 where the holder does not reach.
std::string step_text(const PathStep& step, bool rotation) {
    // The text is built as arc, then tilts, then the zone axis when the step lies on one, then the
    // kind's marker, with the out-of-reach note last. Degree and Crossing steps get no marker.
    std::string text = degrees(step.arc_degrees) + "  " + tilts_text(step.answer.tilts, rotation);
    if (step.uvw)
        text += "  " + zone_text(*step.uvw);
    switch (step.kind) {
    case PathStep::Kind::Start:
        text += " 始点";
        break;
    case PathStep::Kind::Middle:
        text += "  中点";
        break;
    case PathStep::Kind::End:
        text += " 終点";
        break;
    case PathStep::Kind::Degree:
    case PathStep::Kind::Crossing:
        break;
    }
    return text + reach_text(step.answer.reach, rotation);
}

/// "[0 0 1] → [1 1 2]  35.26°  通る晶帯軸 5", and 一部が範囲外 where part of the way lies beyond
/// the limits.
std::string path_summary(const TiltPath& path) {
    // The count after 通る晶帯軸 is the number of zone axes the way crosses, taken from path.crossings.
    std::string text = zone_text(path.from) + " → " + zone_text(path.to) + "  " +
                       degrees(path.arc_degrees) + "  通る晶帯軸 " +
                       std::to_string(path.crossings.size());
    if (!path.all_reachable)
        text += "　一部が範囲外";
    return text;
}

} // namespace

// A tool window owned by the main window. Its size is fixed from the twips constants, and its
// opening button is the main window's control named ホルダー, looked up through the layout controls.
HolderPanel::HolderPanel(QWidget* window, const PanelControls& controls, ProjectionState& st,
                         Notice* notice)
    : QWidget(window, Qt::Tool), st_(st), notice_(notice) {
    setObjectName(QStringLiteral("ホルダー設定"));
    setWindowTitle(QString::fromUtf8("ホルダー"));
    setFixedSize(twips(0, 0, kWidth, kHeight).size());
    button_ = qobject_cast<QPushButton*>(controls("ホルダー"));
    button_->setToolTip(QString::fromUtf8("顕微鏡の試料ホルダー：傾斜と到達範囲"));

    // These four helpers make a child widget at a twips rectangle; each one except label also
    // gives the widget an object name.
    const auto label = [this](const char* text, QRect at) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(at);
        return l;
    };
    const auto box = [this](const char* name, QRect at) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(at);
        return b;
    };
    const auto button = [this](const char* name, const char* caption, QRect at) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(at);
        return b;
    };
    const auto check = [this](const char* name, const char* caption, QRect at) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QString::fromUtf8(name));
        c->setGeometry(at);
        return c;
    };

    // The kind and the sense of each reading.
    double_tilt_ = new QRadioButton(QString::fromUtf8("ダブルチルト"), this);
    double_tilt_->setObjectName(QStringLiteral("ホルダーダブルチルト"));
    double_tilt_->setGeometry(twips(120, 120, 1380, 300));
    tilt_rotation_ = new QRadioButton(QString::fromUtf8("チルト回転"), this);
    tilt_rotation_->setObjectName(QStringLiteral("ホルダーチルト回転"));
    tilt_rotation_->setGeometry(twips(1560, 120, 1260, 300));
    alpha_reversed_ = check("ホルダーα反転", "α 反転", twips(2940, 120, 1020, 300));
    beta_reversed_ = check("ホルダーβ反転", "β 反転", twips(3960, 120, 1020, 300));
    // Double tilt is checked only as a start. show_holder sets the kind in force each time the
    // panel opens.
    double_tilt_->setChecked(true);

    // The limits and the α axis's angle from the screen's x.
    label("限界 ±α", twips(120, 480, 900, 300));
    alpha_limit_ = box("ホルダーα限界", twips(1020, 480, 600, 300));
    label("±β", twips(1680, 480, 360, 300));
    beta_limit_ = box("ホルダーβ限界", twips(2040, 480, 600, 300));
    label("α軸", twips(2820, 480, 480, 300));
    alpha_axis_ = box("ホルダーα軸", twips(3300, 480, 600, 300));
    label("°", twips(3930, 480, 240, 300));

    // The present tilts, and the zero.
    label("傾斜 α", twips(120, 840, 780, 300));
    alpha_ = box("ホルダーα", twips(900, 840, 780, 300));
    beta_label_ = label("β", twips(1740, 840, 240, 300));
    beta_ = box("ホルダーβ", twips(1980, 840, 780, 300));
    tilt_ = button("ホルダー傾斜", "傾斜", twips(2820, 825, 660, 330));
    zero_ = button("ゼロ点に設定", "ゼロ点に設定", twips(3540, 825, 1440, 330));

    // The calibration: [u v w] seen at (α, β) with (h k l) at ψ on the screen.
    label("校正", twips(120, 1200, 480, 300));
    calibration_ = box("ホルダー校正", twips(600, 1200, 3540, 300));
    calibration_->setPlaceholderText(QString::fromUtf8("u v w  α β  h k l  ψ"));
    calibration_->setToolTip(
        QString::fromUtf8("晶帯軸 [u v w] が傾斜 (α, β) で入射方向にあり、反射 (h k l) が画面の "
                          "x から反時計回りに ψ 度の向き"));
    calibrate_ = button("ホルダー校正実行", "校正", twips(4200, 1185, 780, 330));

    // A zone axis's tilts.
    label("晶帯軸", twips(120, 1560, 720, 300));
    // The zone-axis boxes start at [1 1 2]. Box i sits 600 twips to the right of box i-1.
    const char* const names[] = {"ホルダーu", "ホルダーv", "ホルダーw"};
    const char* const start[] = {"1", "1", "2"};
    for (std::size_t i = 0; i < uvw_.size(); ++i) {
        uvw_[i] = box(names[i], twips(840 + static_cast<int>(i) * 600, 1560, 540, 300));
        write_box(uvw_[i], QString::fromUtf8(start[i]));
    }
    find_ = button("ホルダー求める", "傾斜を求める", twips(2700, 1545, 1560, 330));
    result_ = label("", twips(120, 1920, 4860, 300));
    result_->setObjectName(QStringLiteral("ホルダー結果"));

    // The zone axes reached, nearest first.
    reached_ = new QComboBox(this);
    reached_->setObjectName(QStringLiteral("ホルダー到達"));
    reached_->setGeometry(twips(120, 2310, 4860, 330));
    reached_->setToolTip(QString::fromUtf8("選ぶとその晶帯軸へ傾斜します"));

    // The way from one zone axis to another: its ends, drawn from the typed ends or from the
    // zone axis on the beam, its summary and its steps; and 閉じる.
    label("経路", twips(120, 2760, 480, 300));
    const char* const end_names[] = {"ホルダー経路u1", "ホルダー経路v1", "ホルダー経路w1",
                                     "ホルダー経路u2", "ホルダー経路v2", "ホルダー経路w2"};
    const char* const end_start[] = {"0", "0", "1", "1", "1", "2"};
    for (std::size_t i = 0; i < path_ends_.size(); ++i) {
        // Boxes 0–2 hold the start and boxes 3–5 the end. Each group steps 480 twips from its
        // base, so box 4 sits at 2280 + 480 = 2760.
        const int left = (i < 3 ? 600 : 2280) + static_cast<int>(i % 3) * 480;
        path_ends_[i] = box(end_names[i], twips(left, 2760, 420, 300));
        write_box(path_ends_[i], QString::fromUtf8(end_start[i]));
    }
    label("→", twips(2040, 2760, 240, 300));
    path_from_beam_ = button("ホルダー経路現在", "現在の傾斜から", twips(120, 3135, 1740, 330));
    path_from_beam_->setToolTip(
        QString::fromUtf8("いま入射方向にある方位から、右の晶帯軸までの経路を描きます"));
    path_draw_ = button("ホルダー経路描く", "経路を描く", twips(1980, 3135, 1440, 330));
    path_clear_ = button("ホルダー経路消去", "経路を消す", twips(3540, 3135, 1440, 330));
    path_summary_ = label("", twips(120, 3525, 4860, 300));
    path_summary_->setObjectName(QStringLiteral("ホルダー経路概要"));
    path_steps_ = new QListWidget(this);
    path_steps_->setObjectName(QStringLiteral("ホルダー経路一覧"));
    path_steps_->setGeometry(twips(120, 3870, 4860, 1800));
    path_steps_->setToolTip(
        QString::fromUtf8("1 度ごとの傾斜と通る晶帯軸。ダブルクリックか Enter でその傾斜へ"));
    close_ = button("ホルダー閉じる", "閉じる", twips(4080, 5760, 900, 360));

    connect(button_, &QPushButton::clicked, this, &HolderPanel::toggle);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    // A radio switch fires toggled for the button turning off and for the one turning on; reacting
    // only to `on` takes the settings once per switch. The filling_ check keeps show_holder's
    // setChecked from re-entering take_settings.
    for (QRadioButton* o : {double_tilt_, tilt_rotation_})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !filling_)
                take_settings();
        });
    for (QCheckBox* c : {alpha_reversed_, beta_reversed_})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!filling_)
                take_settings();
        });
    // The limits and the axis angle are taken only on Enter, so typing several digits does not
    // refuse half-typed values.
    for (QLineEdit* b : {alpha_limit_, beta_limit_, alpha_axis_})
        connect(b, &QLineEdit::returnPressed, this, &HolderPanel::take_settings);
    for (QLineEdit* b : {alpha_, beta_})
        connect(b, &QLineEdit::returnPressed, this, &HolderPanel::take_tilts);
    connect(tilt_, &QPushButton::clicked, this, &HolderPanel::take_tilts);
    connect(zero_, &QPushButton::clicked, this, &HolderPanel::zero_here);
    connect(calibration_, &QLineEdit::returnPressed, this, &HolderPanel::calibrate);
    connect(calibrate_, &QPushButton::clicked, this, &HolderPanel::calibrate);
    for (QLineEdit* b : uvw_)
        connect(b, &QLineEdit::returnPressed, this, &HolderPanel::find_tilts);
    connect(find_, &QPushButton::clicked, this, &HolderPanel::find_tilts);
    connect(reached_, &QComboBox::activated, this, &HolderPanel::reached_chosen);
    for (QLineEdit* b : path_ends_)
        connect(b, &QLineEdit::returnPressed, this, &HolderPanel::draw_path);
    connect(path_draw_, &QPushButton::clicked, this, &HolderPanel::draw_path);
    connect(path_from_beam_, &QPushButton::clicked, this, &HolderPanel::draw_path_from_beam);
    connect(path_clear_, &QPushButton::clicked, this, &HolderPanel::clear_path);
    connect(path_steps_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { step_chosen(path_steps_->row(item)); });
    // The filter goes on every child widget that exists at this point, so Esc closes the panel
    // wherever the focus is.
    for (QWidget* c : findChildren<QWidget*>())
        c->installEventFilter(this); // Esc closes the panel
    // The panel starts hidden and is first filled when toggle opens it.
    hide();
}

bool HolderPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Returning true consumes the Esc so the child widget does not also handle it.
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

std::array<double, 16> HolderPanel::holder_key() const {
    const auto& path = st_.holder.path;
    const auto end = [&path](int e, int i) { return path ? (*path)[e][i] : 0.0; };
    // A snapshot of every state value the panel's contents depend on: path presence as 1 or 0,
    // with zeros for absent ends, then the centre, the turn, the tilts and the index bound. The
    // six cell constants are summed into the last entry.
    return {double(path.has_value()),
            end(0, 0),
            end(0, 1),
            end(0, 2),
            end(1, 0),
            end(1, 1),
            end(1, 2),
            st_.centre_h,
            st_.centre_k,
            st_.centre_l,
            st_.turn_cos,
            st_.turn_sin,
            st_.holder.tilts.alpha,
            st_.holder.tilts.beta,
            double(st_.index_bound),
            st_.cell.a + st_.cell.b + st_.cell.c + st_.cell.alpha + st_.cell.beta + st_.cell.gamma};
}

void HolderPanel::view_may_have_changed() {
    // A hidden panel is not refilled here; toggle refills it when it opens.
    if (isVisible() && holder_key() != shown_key_)
        show_holder();
}

void HolderPanel::show_holder() {
    // The key is recorded first, so a view_may_have_changed arriving during the refill finds it
    // current.
    shown_key_ = holder_key();
    filling_ = true;
    const HolderSettings& s = st_.holder.settings;
    const bool rotation = s.kind == HolderKind::TiltRotation;
    (rotation ? tilt_rotation_ : double_tilt_)->setChecked(true);
    alpha_reversed_->setChecked(s.alpha_reversed);
    beta_reversed_->setChecked(s.beta_reversed);
    beta_reversed_->setText(QString::fromUtf8(rotation ? "θ 反転" : "β 反転"));
    beta_label_->setText(QString::fromUtf8(rotation ? "θ" : "β"));
    // The rotation turns freely, so a tilt-rotation holder has no second limit to edit.
    beta_limit_->setEnabled(!rotation); // the rotation turns freely
    write_box(alpha_limit_, from_utf8(box_text(s.alpha_limit)));
    write_box(beta_limit_, from_utf8(box_text(s.beta_limit)));
    write_box(alpha_axis_, from_utf8(box_text(s.alpha_axis_degrees)));
    write_box(alpha_, from_utf8(box_text(st_.holder.tilts.alpha)));
    write_box(beta_, from_utf8(box_text(st_.holder.tilts.beta)));

    reached_->clear();
    reached_tilts_.clear();
    // reached_tilts_ is kept in step with the combo's rows, so a row's index selects its tilts.
    // The list keeps at most 60 rows, in the order the report gives. It stays empty when there is
    // no report.
    if (const auto report = holder_report(st_)) {
        for (const ZoneAxisTilts& z : report->reachable) {
            if (reached_tilts_.size() == kListedZoneAxes)
                break;
            const std::array<double, 3> uvw{double(z.uvw[0]), double(z.uvw[1]), double(z.uvw[2])};
            reached_->addItem(from_utf8(zone_text(uvw) + "  " +
                                        tilts_text(z.answer.tilts, rotation) + "  (" +
                                        degrees(z.tilt_angle) + ")"));
            reached_tilts_.push_back(z.answer.tilts);
        }
    }
    // With no row chosen, the placeholder shows instead of the first zone axis.
    reached_->setCurrentIndex(-1);
    reached_->setPlaceholderText(QString::fromUtf8("到達できる晶帯軸（近い順）"));
    show_path();
    filling_ = false;
}

void HolderPanel::show_path() {
    const auto path = holder_path(st_);
    // The end boxes are rewritten only while a path is set. Without one they keep what was typed.
    if (st_.holder.path)
        for (std::size_t i = 0; i < path_ends_.size(); ++i)
            write_box(path_ends_[i], from_utf8(index_box_text((*st_.holder.path)[i / 3][i % 3])));
    QStringList rows;
    std::vector<TiltAnswer> answers;
    QString summary;
    if (path) {
        const bool rotation = st_.holder.settings.kind == HolderKind::TiltRotation;
        for (const PathStep& step : path_steps(*path)) {
            rows << from_utf8(step_text(step, rotation));
            answers.push_back(step.answer);
        }
        summary = from_utf8(path_summary(*path));
    }
    path_summary_->setText(summary);
    path_summary_->setToolTip(summary);
    // Dark red while part of the way lies beyond the limits.
    path_summary_->setStyleSheet(path && !path->all_reachable ? QStringLiteral("color: #a00000;")
                                                              : QString());
    path_clear_->setEnabled(st_.holder.path.has_value());
    // When the new rows equal the ones shown, the list is not rebuilt, so the selection and scroll
    // position survive a refill. step_answers_ is replaced either way before this return, and it
    // stays parallel to the rows.
    bool same = path_steps_->count() == rows.size();
    for (int i = 0; same && i < rows.size(); ++i)
        same = path_steps_->item(i)->text() == rows[i];
    step_answers_ = std::move(answers);
    if (same)
        return; // the selection stays
    path_steps_->clear();
    for (int i = 0; i < rows.size(); ++i) {
        auto* item = new QListWidgetItem(rows[i], path_steps_);
        // Rows whose tilts the holder cannot reach are greyed out.
        if (!step_answers_[static_cast<std::size_t>(i)].reach.both())
            item->setForeground(Qt::darkGray);
    }
}

void HolderPanel::toggle() {
    if (isVisible()) {
        close();
        return;
    }
    // The holder is marked shown before the refill, so the state draws the reachable region that
    // view_changed then asks to repaint.
    set_holder_shown(st_, true);
    show_holder();
    result_->clear();
    show();
    raise();
    emit view_changed(); // the reachable region appears
}

void HolderPanel::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // When the holder is already unmarked, nothing changes and no second view_changed is sent.
    if (!st_.holder.shown)
        return;
    set_holder_shown(st_, false);
    emit view_changed(); // the region goes with the panel
}

void HolderPanel::accepted() {
    notice_->withdraw();
    result_->clear();
    show_holder();
    emit view_changed();
}

void HolderPanel::refuse(const QString& reason) {
    result_->setText(reason);
    // The tooltip holds the full reason, since a long one can overflow the fixed-width line.
    result_->setToolTip(reason);
    notice_->show_near(this, reason);
}

void HolderPanel::take_settings() {
    // The settings start from the ones in force, so fields the panel does not edit are carried
    // over unchanged.
    HolderSettings s = st_.holder.settings;
    s.kind = tilt_rotation_->isChecked() ? HolderKind::TiltRotation : HolderKind::DoubleTilt;
    s.alpha_limit = box_number(alpha_limit_);
    s.beta_limit = box_number(beta_limit_);
    s.alpha_axis_degrees = box_number(alpha_axis_);
    s.alpha_reversed = alpha_reversed_->isChecked();
    s.beta_reversed = beta_reversed_->isChecked();
    if (const auto problem = set_holder_settings(st_, s)) {
        refuse(from_utf8(holder_problem_japanese(*problem)));
        // Unlike take_tilts, a refused setting rewrites the boxes to the values in force, which
        // also resets the radio buttons and check boxes.
        show_holder(); // the boxes show the holder in force
        return;
    }
    accepted();
}

void HolderPanel::take_tilts() {
    if (const auto problem = tilt_holder(st_, {box_number(alpha_), box_number(beta_)})) {
        refuse(from_utf8(holder_problem_japanese(*problem)));
        return; // the boxes keep what was typed
    }
    accepted();
}

void HolderPanel::zero_here() {
    set_zero_here(st_);
    accepted();
}

void HolderPanel::calibrate() {
    // The message expects nine numbers in the order u v w α β h k l ψ: the zone axis on the beam,
    // its tilts, a reflection, and that reflection's angle on the screen.
    const auto numbers = read_matrix_text(calibration_->text().toStdString());
    if (!numbers) {
        refuse(QString::fromUtf8("校正には u v w α β h k l ψ の 9 個の数値を入力してください"));
        return;
    }
    if (const auto problem = calibrate_holder(st_, *numbers)) {
        refuse(from_utf8(holder_problem_japanese(*problem)));
        return;
    }
    accepted();
}

void HolderPanel::find_tilts() {
    const std::array<double, 3> uvw{box_number(uvw_[0]), box_number(uvw_[1]), box_number(uvw_[2])};
    // Finding tilts needs the holder's zero. Without it the request is refused as NoView.
    const auto zero = holder_zero(st_);
    if (!zero) {
        refuse(from_utf8(holder_problem_japanese(HolderProblem::NoView)));
        return;
    }
    const HolderTarget target = holder_target(st_, *zero, uvw);
    if (!target.answer) {
        refuse(from_utf8(holder_problem_japanese(HolderProblem::NoZoneAxis)));
        return;
    }
    // Finding tilts only reports; it leaves the state unchanged, so it ends without accepted() and
    // without view_changed.
    notice_->withdraw();
    const bool rotation = st_.holder.settings.kind == HolderKind::TiltRotation;
    std::string text = zone_text(uvw) + " " + tilts_text(target.answer->tilts, rotation) +
                       reach_text(target.answer->reach, rotation);
    // When a member equivalent to the typed axis is in reach, the nearest one and its tilts are
    // added; otherwise the text says no equivalent axis is reachable.
    if (target.nearest_member && target.nearest)
        text += "　最寄り " + zone_text(*target.nearest_member) + " " +
                tilts_text(target.nearest->answer.tilts, rotation);
    else
        text += "　届く等価な軸なし";
    result_->setText(from_utf8(text));
    result_->setToolTip(from_utf8(text));
}

void HolderPanel::reached_chosen(int index) {
    // Rows chosen while the list is being filled are ignored, as is the index -1 of an empty
    // choice.
    if (filling_ || index < 0 || static_cast<std::size_t>(index) >= reached_tilts_.size())
        return;
    if (const auto problem = tilt_holder(st_, reached_tilts_[static_cast<std::size_t>(index)])) {
        refuse(from_utf8(holder_problem_japanese(*problem)));
        return;
    }
    accepted();
}

void HolderPanel::draw_path() {
    DirectionIndices ends[2]{};
    for (std::size_t i = 0; i < path_ends_.size(); ++i)
        ends[i / 3][i % 3] = box_number(path_ends_[i]);
    if (const auto problem = set_holder_path(st_, ends[0], ends[1])) {
        refuse(from_utf8(holder_problem_japanese(*problem)));
        return; // the boxes keep what was typed
    }
    accepted();
}

void HolderPanel::draw_path_from_beam() {
    // Only the end boxes 3–5 are read; the start is whatever orientation is on the beam now. After
    // acceptance, show_path writes both ends back from the state.
    const DirectionIndices to{box_number(path_ends_[3]), box_number(path_ends_[4]),
                              box_number(path_ends_[5])};
    if (const auto problem = set_holder_path_from_beam(st_, to)) {
        refuse(from_utf8(holder_problem_japanese(*problem)));
        return;
    }
    accepted();
}

void HolderPanel::clear_path() {
    clear_holder_path(st_);
    accepted();
}

void HolderPanel::step_chosen(int row) {
    // The row indexes step_answers_, which show_path keeps parallel to the list rows.
    if (row < 0 || static_cast<std::size_t>(row) >= step_answers_.size())
        return;
    if (const auto problem = tilt_holder(st_, step_answers_[static_cast<std::size_t>(row)].tilts)) {
        refuse(from_utf8(holder_problem_japanese(*problem)));
        return;
    }
    accepted();
}

} // namespace tamsel
