// Saving the figure from the window (Ctrl+S): the picture box as PNG, or the printed page, or
// the projection alone, as SVG or PDF. The files are made by app/paint/figure_files, which
// tamsel-render uses too.
#pragma once

#include "app/paint/figure_files.h"
#include "state/display_list.h"
#include "state/projection_state.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace tamsel {

enum class FigureFormat { Png, Svg, Pdf };

/// What the save dialog answered: the path, and the file type chosen from its list.
struct FigureChoice {
    QString path;   ///< empty when the user cancelled
    QString filter; ///< one of figure_filters()
};

/// What is to be written where.
struct FigureRequest {
    QString path;
    FigureFormat format = FigureFormat::Png;
    FigureExtent extent = FigureExtent::Page;
};

/// The file types the save dialog offers, in order: PNG of the picture box as shown; SVG and
/// PDF of the printed page; SVG and PDF of the projection alone.
QStringList figure_filters();

/// The request for a choice: the format follows the file's extension when it is .png, .svg or
/// .pdf, else the chosen type, whose extension is then added (not to the name of a device, a
/// pipe or a symbolic link, which is written as named); the projection alone when the chosen
/// type says so. Nothing for a cancelled dialog.
std::optional<FigureRequest> figure_request(const FigureChoice& choice);

/// Writes the figure: the PNG from `picture` at `pixel_ratio`, SVG and PDF from the state as
/// 印刷 prints it. Whole or not at all; a failure keeps any
/// earlier file and says why.
FileOutcome save_figure(ProjectionState& st, const DisplayList& picture, double pixel_ratio,
                        const FigureRequest& request);

/// Asks where to save (a dialog titled "図を保存", object name "figureSaveDialog") and saves.
/// A cancelled dialog is a success with nothing written.
FileOutcome save_figure_with_dialog(QWidget* parent, ProjectionState& st,
                                    const DisplayList& picture, double pixel_ratio);

/// Asks where the figure goes, in place of the dialog; an empty function brings it back.
using FigureFileChooser = std::function<FigureChoice(QWidget* parent)>;
void set_figure_file_chooser(FigureFileChooser chooser);

} // namespace tamsel
