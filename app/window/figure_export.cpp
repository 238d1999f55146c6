/*
 * Saves the picture as PNG, SVG or PDF. The kFileTypes table supplies the dialog's filters and
 * maps the chosen filter to a format, an extent and a suffix. figure_request() reconciles that
 * choice with the file name's own extension, and save_figure() renders the bytes and writes them
 * whole. A chooser set through set_figure_file_chooser() replaces the dialog.
 */
#include "app/window/figure_export.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include <array>

namespace tamsel {

namespace {

struct FileType {
    const char* filter;
    FigureFormat format;
    FigureExtent extent;
    const char* suffix;
};

// The filter texts are also the keys: figure_request() matches the dialog's selected filter
// against them by exact text.
constexpr std::array<FileType, 5> kFileTypes{{
    {"PNG 画像（画面のとおり） (*.png)", FigureFormat::Png, FigureExtent::Page, "png"},
    {"SVG（印刷ページ） (*.svg)", FigureFormat::Svg, FigureExtent::Page, "svg"},
    {"SVG（投影図のみ） (*.svg)", FigureFormat::Svg, FigureExtent::Crop, "svg"},
    {"PDF（印刷ページ） (*.pdf)", FigureFormat::Pdf, FigureExtent::Page, "pdf"},
    {"PDF（投影図のみ） (*.pdf)", FigureFormat::Pdf, FigureExtent::Crop, "pdf"},
}};

FigureFileChooser& file_chooser() {
    // Empty until set_figure_file_chooser(), and while empty the file dialog is used.
    static FigureFileChooser chooser;
    return chooser;
}

FigureChoice ask_figure_file(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("図を保存"), QDir::homePath());
    dialog.setObjectName(QStringLiteral("figureSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(figure_filters());
    dialog.selectFile(QStringLiteral("tamsel.png"));
    // The name's extension follows the chosen type, in the name box too.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        for (const FileType& t : kFileTypes) {
            if (f != QString::fromUtf8(t.filter))
                continue;
            const QString suffix = QString::fromLatin1(t.suffix);
            dialog.setDefaultSuffix(suffix);
            // The name box is looked up by Qt's own object name; where it is missing or empty,
            // only the default suffix changes.
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name || name->text().isEmpty())
                continue;
            QString text = name->text();
            const QString old = QFileInfo(text).suffix();
            // The +1 also removes the dot, so "plot.png" with an SVG filter becomes "plot.svg".
            if (!old.isEmpty())
                text.chop(old.size() + 1);
            name->setText(text + QLatin1Char('.') + suffix);
        }
    });
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // A cancelled dialog gives an empty choice, which figure_request() turns into nothing to save.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

} // namespace

QStringList figure_filters() {
    QStringList filters;
    for (const FileType& t : kFileTypes)
        filters << QString::fromUtf8(t.filter);
    return filters;
}

std::optional<FigureRequest> figure_request(const FigureChoice& choice) {
    if (choice.path.isEmpty())
        return std::nullopt;
    // The first type (PNG) is used when the filter matches none.
    const FileType* chosen = &kFileTypes.front();
    for (const FileType& t : kFileTypes) {
        if (choice.filter == QString::fromUtf8(t.filter))
            chosen = &t;
    }
    FigureRequest request{choice.path, chosen->format, chosen->extent};
    const QFileInfo info(choice.path);
    if (info.isDir())
        return request; // refused when written, with the reason
    // A device, a pipe or a link is written as it is named (as a stream, or through the link).
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        return request;
    const QString suffix = QFileInfo(choice.path).suffix().toLower();
    // Compared in lower case, so "Fig.PDF" under a PDF filter is kept as it is.
    if (suffix == QLatin1String(chosen->suffix))
        return request;
    if (suffix == QLatin1String("png") || suffix == QLatin1String("svg") ||
        suffix == QLatin1String("pdf")) {
        // A known extension overrides the filter: "fig.svg" under the PNG filter is saved as SVG,
        // keeping the Page extent.
        request.format = suffix == QLatin1String("png")   ? FigureFormat::Png
                         : suffix == QLatin1String("svg") ? FigureFormat::Svg
                                                          : FigureFormat::Pdf;
        // A PNG is always the page as shown, even under a Crop filter such as "fig.png" with
        // PDF（投影図のみ）.
        if (request.format == FigureFormat::Png)
            request.extent = FigureExtent::Page;
        return request;
    }
    // An unknown or missing extension gets the filter's one: "fig" becomes "fig.pdf", and
    // "fig.txt" becomes "fig.txt.pdf".
    request.path += QLatin1Char('.') + QLatin1String(chosen->suffix);
    return request;
}

FileOutcome save_figure(ProjectionState& st, const DisplayList& picture, double pixel_ratio,
                        const FigureRequest& request) {
    QByteArray bytes;
    switch (request.format) {
    case FigureFormat::Png:
        // Only the PNG comes from the picture on screen, at its pixel ratio; SVG and PDF are built
        // from the state on A4.
        bytes = picture_png(picture, pixel_ratio);
        break;
    case FigureFormat::Svg:
        bytes = figure_svg(st, request.extent, Paper::A4);
        break;
    case FigureFormat::Pdf:
        bytes = figure_pdf(st, request.extent, Paper::A4);
        break;
    }
    return write_whole_file(request.path, bytes);
}

FileOutcome save_figure_with_dialog(QWidget* parent, ProjectionState& st,
                                    const DisplayList& picture, double pixel_ratio) {
    const FigureChoice choice = file_chooser() ? file_chooser()(parent) : ask_figure_file(parent);
    const std::optional<FigureRequest> request = figure_request(choice);
    if (!request)
        return {true, {}};
    return save_figure(st, picture, pixel_ratio, *request);
}

void set_figure_file_chooser(FigureFileChooser chooser) {
    file_chooser() = std::move(chooser);
}

} // namespace tamsel
