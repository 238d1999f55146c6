// The panel of the user's own entries (極): a frame over the picture that adds planes,
// directions, their families, traces and cones, and lists them to hide, recolour or remove.
// It keeps nothing of its own: every change goes through panels/user_entries.h into the state.
#pragma once

#include "state/projection_state.h"

#include "app/widgets/caption_frame.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tamsel {

class UserPanel : public CaptionFrame {
    Q_OBJECT
  public:
    /// Where the panel stands in the window (twips): over the lower right of the picture, below
    /// the lattice panel's place and right of the orientation panel's, clear of every control
    /// outside the picture.
    static constexpr int kLeft = 5340, kTop = 7320, kWidth = 4380, kHeight = 2400;

    UserPanel(ProjectionState& st, QWidget* parent);

    /// The boxes and the list show the state: four index boxes on a hexagonal cell, three
    /// otherwise, and one line per entry.
    void show_state();
    /// Adds the entry the boxes describe (Enter in a box, 追加).
    void add_typed();

    QListWidget* list() const { return list_; }

  signals:
    /// The entries changed: the picture was drawn anew.
    void changed();
    /// An entry was refused, with the reason in Japanese, next to `near`.
    void refused(QWidget* near, const QString& reason);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void kind_changed();
    void item_changed();
    void remove_selected();
    void recolour_selected();

    ProjectionState& st_;
    QComboBox* kind_ = nullptr; ///< 面, 方向, 面のトレース, 晶帯（軸の方向）, 円錐（方向の周り）,
                                ///< 円錐（面の法線の周り）
    QCheckBox* family_ = nullptr; ///< 族
    std::array<QLineEdit*, 4> indices_{};
    std::array<QLabel*, 4> index_labels_{};
    QLabel* angle_label_ = nullptr;
    QLineEdit* angle_ = nullptr;
    QComboBox* colour_ = nullptr;
    QPushButton* add_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* recolour_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* close_ = nullptr;
    bool showing_ = false; ///< the list is being filled: its changes are not the user's
};

} // namespace tamsel
