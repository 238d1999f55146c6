// Figures as files: the printed page (or the projection alone, cut to its content) as PDF or
// SVG, and the picture box as PNG. The same drawing calls as the printer and the screen, on
// other surfaces: a PrinterSurface over a QPdfWriter or a QSvgGenerator, a replay of the
// picture's display list into an image.
//
// True scale: the page is laid out in twips as the printer lays it out (the primitive circle
// of radius 281·map_diameter twips about (page_centre_x, page_centre_y), the origin at the top-left
// corner of the sheet), and both files give lengths in real units: PDF points, SVG millimetres.
#pragma once

#include "app/paint/output_files.h"
#include "panels/printing.h"
#include "state/display_list.h"
#include "state/projection_state.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tamsel {

/// The whole page as 印刷 prints it, or the projection alone cut to its content.
enum class FigureExtent { Page, Crop };

/// Space left around the content of a cropped figure (twips; 3 mm).
inline constexpr double kCropMarginTwips = 170;

/// A figure's sheet: its size in twips and where the drawing's page origin lies on it.
struct FigureSheet {
    double width = 0, height = 0;    ///< twips
    double shift_x = 0, shift_y = 0; ///< added to every page position (twips)
};

/// The sheet of `extent`: the paper for a page; for a crop the box of the projection alone
/// (primitive circle, net, zones, marks and labels, the labels measured in the printer's font)
/// with kCropMarginTwips all round, in whole points, the content in the middle. Leaves the
/// state as printing leaves it.
FigureSheet figure_sheet(ProjectionState& st, FigureExtent extent, Paper paper);

/// The figure as a PDF document (one page, fonts embedded, text searchable), or an empty
/// array when it could not be made.
QByteArray figure_pdf(ProjectionState& st, FigureExtent extent, Paper paper);

/// The figure as an SVG document: width and height in millimetres, one user unit a dot of
/// 1200 per inch, lines, circles and arcs as shapes, texts as text. Empty on failure.
QByteArray figure_svg(ProjectionState& st, FigureExtent extent, Paper paper);

/// The picture box as the screen shows it: `picture` replayed on white at `pixel_ratio`
/// device pixels per screen pixel (617 × 553 screen pixels), as PNG. Empty on failure.
QByteArray picture_png(const DisplayList& picture, double pixel_ratio);

/// Why a file could not be written, in Japanese: "書き込む権限がありません" …
QString japanese_reason(const WriteFailure& failure);

struct FileOutcome {
    bool ok = false;
    QString message; ///< for the user, in Japanese, when !ok
};

/// Writes `bytes` to `path` as the one output of an OutputFiles (the path's bytes as the
/// system names the file); nothing when it was written, else why not.
std::optional<WriteFailure> write_output(const QString& path, const QByteArray& bytes);

/// Writes `bytes` to `path` as OutputFiles writes an output: a file whole or not at all (into
/// a temporary beside it, renamed into place once every byte is written), a device or pipe as
/// a stream, a symbolic link through, never replaced. On failure any earlier file of that name
/// stays as it was, and the message gives the reason in Japanese.
FileOutcome write_whole_file(const QString& path, const QByteArray& bytes);

} // namespace tamsel
