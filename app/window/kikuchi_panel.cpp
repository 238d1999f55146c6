/*
 * Builds the 菊池線 tool window and moves the Kikuchi settings between the state's kikuchi record and
 * the panel's controls. show_settings writes the state into the boxes and options with filling_
 * raised. take reads every control into a KikuchiEntries and passes it to enter_kikuchi. On a
 * refusal the reason goes to the result line and the notice. On acceptance the controls are
 * refilled from the state and changed is emitted. OK, Enter in any of the three boxes and a click
 * on any option all lead to take; the button 菊池線 toggles the window through PanelKeys.
 */
#include "app/window/kikuchi_panel.h"

#include "app/widgets/notice.h"
#include "app/window/panel_keys.h"
#include "panels/kikuchi.h"
#include "panels/number_text.h"
#include "render/output_mapping.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tamsel {

KikuchiPanel::KikuchiPanel(QWidget* window, const PanelControls& controls, ProjectionState& st,
                           Notice* notice)
    : QWidget(window, Qt::Tool), st_(st), notice_(notice) {
    setObjectName(QStringLiteral("菊池線設定"));
    setWindowTitle(QString::fromUtf8("菊池線"));
    // kWidth and kHeight are in twips; twips_rect turns them into a pixel rectangle whose size
    // fixes the window.
    setFixedSize(twips_rect(0, 0, kWidth, kHeight).size());
    // The layout must hold a QPushButton under this name: button_ is used at once, with no check
    // of the cast.
    button_ = qobject_cast<QPushButton*>(controls("菊池線"));
    button_->setToolTip(QString::fromUtf8("電子線の菊池線（菊池帯）：加速電圧と反射"));

    const auto label = [this](const char* text, QRect at) { return panel_label(this, text, at); };
    const auto box = [this](const char* name, QRect at) { return panel_box(this, name, at); };
    const auto option = [this](const char* name, const char* caption, QRect at) {
        return panel_option(this, name, caption, at);
    };

    shown_ = panel_check(this, "菊池線表示", "菊池線を描く", twips_rect(120, 120, 2400, 300));
    label("加速電圧", twips_rect(120, 480, 1020, 300));
    kilovolts_ = box("菊池線電圧", twips_rect(1200, 480, 900, 300));
    label("kV", twips_rect(2160, 480, 420, 300));

    // The reflections: a spacing bound or the index bound in force.
    by_spacing_ = option("菊池線d指定", "d ≥", twips_rect(120, 840, 900, 300));
    d_min_ = box("菊池線d", twips_rect(1200, 840, 900, 300));
    label("Å", twips_rect(2160, 840, 300, 300));
    by_index_ = option("菊池線指数", "最大指数まで", twips_rect(2580, 840, 1860, 300));
    // Each QButtonGroup makes its two options exclusive. Two groups keep the spacing/index choice
    // independent of the bands/lines choice.
    auto* reflections = new QButtonGroup(this);
    reflections->addButton(by_spacing_);
    reflections->addButton(by_index_);
    label("|F| ≥", twips_rect(120, 1200, 1020, 300));
    f_cut_ = box("菊池線F", twips_rect(1200, 1200, 900, 300));
    label("× 最大（原子のある結晶）", twips_rect(2160, 1200, 2280, 300));
    f_cut_->setToolTip(QString::fromUtf8("CIF ファイルの原子から求めた構造因子 |F| "
                                         "が、最も強い反射のこの割合（0〜1）以上の反射だけ"));

    // How the bands are drawn.
    bands_ = option("菊池線帯", "帯", twips_rect(120, 1560, 900, 300));
    lines_ = option("菊池線線", "線のみ", twips_rect(1200, 1560, 1200, 300));
    auto* form = new QButtonGroup(this);
    form->addButton(bands_);
    form->addButton(lines_);
    labels_ = panel_check(this, "菊池線ラベル", "指数 (h k l)", twips_rect(2580, 1560, 1860, 300));

    result_ = label("", twips_rect(120, 1920, 2700, 600));
    result_->setObjectName(QStringLiteral("菊池線結果"));
    result_->setWordWrap(true);
    ok_ = panel_button(this, "菊池線OK", "OK", twips_rect(2880, 2100, 720, 375));
    close_ = panel_button(this, "菊池線閉じる", "閉じる", twips_rect(3660, 2100, 780, 375));

    // PanelKeys ties the button and this window together, and calls close() when the panel is to
    // be dismissed.
    keys_ = new PanelKeys(button_, this, [this] { close(); });
    connect(button_, &QPushButton::clicked, this, &KikuchiPanel::toggle);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(ok_, &QPushButton::clicked, this, &KikuchiPanel::take);
    // Enter in any box takes all the boxes and options together, not only the box where it was
    // pressed.
    for (QLineEdit* b : {kilovolts_, d_min_, f_cut_})
        connect(b, &QLineEdit::returnPressed, this, &KikuchiPanel::take);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             shown_, by_spacing_, by_index_, bands_, lines_, labels_})
        connect(b, &QAbstractButton::clicked, this, [this] {
            // While filling_ is up, a click does not run take, so only choices made by the user
            // are taken over.
            if (!filling_)
                take();
        });
    // The controls are filled once from the state and the window stays hidden until the button
    // first toggles it.
    show_settings();
    hide();
}

void KikuchiPanel::toggle() {
    // The lambda runs as the panel opens: the controls show the settings in force, and any earlier
    // refusal text is cleared.
    keys_->toggle([this] {
        show_settings();
        result_->clear();
    });
    if (isVisible())
        activateWindow(); // a window of its own: the keys go to its first box
}

void KikuchiPanel::show_settings() {
    filling_ = true;
    const KikuchiState& k = st_.kikuchi;
    shown_->setChecked(k.shown);
    write_box(kilovolts_, from_utf8(box_text(k.kilovolts)));
    // d_min is optional. When it is unset the box still shows 1.0 as a starting value and 最大指数まで
    // is the checked option; when it is set, its value shows and d ≥ is checked.
    write_box(d_min_, from_utf8(box_text(k.limits.d_min.value_or(1.0))));
    (k.limits.d_min ? by_spacing_ : by_index_)->setChecked(true);
    write_box(f_cut_, from_utf8(box_text(k.limits.f_cut)));
    (k.shaded ? bands_ : lines_)->setChecked(true);
    labels_->setChecked(k.labels);
    filling_ = false;
}

void KikuchiPanel::take() {
    const std::string kv = kilovolts_->text().toStdString();
    const std::string d = d_min_->text().toStdString();
    const std::string f = f_cut_->text().toStdString();
    const KikuchiEntries entries{kv,
                                 d,
                                 f,
                                 by_spacing_->isChecked(),
                                 shown_->isChecked(),
                                 bands_->isChecked(),
                                 labels_->isChecked()};
    // enter_kikuchi returns a problem only when it refuses, so an empty result means the state
    // took the entries.
    if (const auto problem = enter_kikuchi(st_, entries)) {
        // The boxes keep what was typed, to be put right; the bands stay as they were.
        const QString reason = from_utf8(problem->ja);
        result_->setText(reason);
        result_->setToolTip(reason);
        notice_->show_near(this, reason);
        return;
    }
    // Refilling from the state makes the boxes show the values as stored rather than as typed.
    notice_->withdraw();
    result_->clear();
    show_settings();
    emit changed();
}

} // namespace tamsel
