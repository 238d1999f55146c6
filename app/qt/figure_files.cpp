/*
 * Builds the figure as PDF or SVG bytes by drawing the projection through a PrinterSurface at 1200
 * dpi, renders a recorded picture as PNG bytes, and saves bytes to a file. The sheet is either the
 * paper or, for a crop, the drawing's measured bounds plus margins, and its shift is added to the
 * projection centre only while drawing. Any failure yields an empty array, which write_whole_file
 * reports.
 */
#include "app/qt/figure_files.h"

#include "app/qt/display_painter.h"
#include "app/qt/printer_surface.h"
#include "render/output_mapping.h"
#include "state/drawing_bounds.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>
#include <memory>

namespace tamsel {

namespace {

constexpr auto kDocumentName = "Tamsel Standard Stereographic Projection";
constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPoint = 20;
constexpr double kMillimetresPerInch = 25.4;
/// Dots per inch of both vector files: those of the printer and of the no-printer PDF, so that
/// pen widths (in dots) come out alike on paper and in the files.
constexpr int kFigureDpi = 1200;
// About 0.833 dots per twip: a 1440-twip inch is 1200 dots.
constexpr double kDotsPerTwip = kFigureDpi / kTwipsPerInch;
constexpr int kPictureWidthPx = 617;  // 9255 twips
constexpr int kPictureHeightPx = 553; // 8295 twips
/// Qt's PNG writer turns a quality q into the zlib level (100 − q)·9/91: 85 gives level 1.
constexpr int kPngQuality = 85;

QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// Text measured as the printer surface draws it: the same font, at the figure's resolution.
class FigureTextMetrics final : public TextMetrics {
  public:
    // 1200 dpi is 47244 dots per metre after rounding, which reads back as a logical 1200 dpi.
    FigureTextMetrics() : device_(1, 1, QImage::Format_RGB32) {
        const int dots_per_metre = qRound(kFigureDpi / 0.0254);
        device_.setDotsPerMeterX(dots_per_metre);
        device_.setDotsPerMeterY(dots_per_metre);
    }
    // Advance in dots divided by dots per twip gives twips: 1000 dots at 1200 dpi is 1200 twips.
    double text_width(const FontSpec& font, std::string_view utf8) const override {
        return metrics(font).horizontalAdvance(from_utf8(utf8)) / dots_x();
    }
    double average_char_width(const FontSpec& font) const override {
        return metrics(font).averageCharWidth() / dots_x();
    }
    double line_height(const FontSpec& font) const override {
        return metrics(font).lineSpacing() / (device_.logicalDpiY() / kTwipsPerInch);
    }

  private:
    double dots_x() const { return device_.logicalDpiX() / kTwipsPerInch; }
    QFontMetricsF metrics(const FontSpec& spec) const {
        QFont font(from_utf8(spec.name));
        // A size of zero or less falls back to 9 points, the replay's start-up font size.
        font.setPointSizeF(spec.points > 0 ? spec.points : 9);
        return QFontMetricsF(font, &device_);
    }
    QImage device_;
};

/// The paper in twips, portrait.
QSizeF paper_twips(Paper paper) {
    // Millimetres, the unit in which Qt keeps both sizes exact (its inches are rounded).
    const QPageSize size(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
    // A4's 210 mm gives 210 × 1440 / 25.4 ≈ 11905.5 twips.
    return size.size(QPageSize::Millimeter) * (kTwipsPerInch / kMillimetresPerInch);
}

/// Moves the page's projection centre by the sheet's shift for the length of one drawing.
class CentreShift {
  public:
    // Adds the sheet's shift; the destructor restores the saved centre on any exit.
    CentreShift(ProjectionState& st, const FigureSheet& sheet)
        : st_(st), x_(st.pr_cnt_x), y_(st.pr_cnt_y) {
        st_.pr_cnt_x += sheet.shift_x;
        st_.pr_cnt_y += sheet.shift_y;
    }
    ~CentreShift() {
        st_.pr_cnt_x = x_;
        st_.pr_cnt_y = y_;
    }
    CentreShift(const CentreShift&) = delete;
    CentreShift& operator=(const CentreShift&) = delete;

  private:
    ProjectionState& st_;
    double x_, y_;
};

/// Draws the figure on `surface`, which is open, and ends its document.
void draw_figure(ProjectionState& st, PrinterSurface& surface, FigureExtent extent,
                 const FigureSheet& sheet) {
    {
        // The shift lives only in this block, so the centre is back before the document is ended.
        const CentreShift shift(st, sheet);
        if (extent == FigureExtent::Crop)
            print_projection(st, surface);
        else
            print_page(st, surface);
    }
    // Ends the document only if the surface is still open after drawing.
    if (surface.is_open())
        surface.end_document();
}

QString number(double v) {
    return QString::number(v, 'g', 10);
}

} // namespace

// Crop: the recorded projection's bounds plus a margin each side, rounded up to whole points, so a
// padded width of 5010 twips becomes 5020.
FigureSheet figure_sheet(ProjectionState& st, FigureExtent extent, Paper paper) {
    if (extent == FigureExtent::Page) {
        const QSizeF size = paper_twips(paper);
        return {size.width(), size.height(), 0, 0};
    }
    DisplayList recorded(std::make_shared<FigureTextMetrics>());
    print_projection(st, recorded);
    Bounds b = drawing_bounds(recorded.ops(), FigureTextMetrics());
    // An empty drawing is measured as the single point at the projection centre, leaving a sheet
    // of margins alone.
    if (b.empty)
        b.add(st.pr_cnt_x, st.pr_cnt_y);
    const double width =
        std::ceil((b.width() + 2 * kCropMarginTwips) / kTwipsPerPoint) * kTwipsPerPoint;
    const double height =
        std::ceil((b.height() + 2 * kCropMarginTwips) / kTwipsPerPoint) * kTwipsPerPoint;
    // The shift moves the bounds' left and top edges to half the spare room, centring the drawing
    // on the sheet.
    return {width, height, (width - b.width()) / 2 - b.left, (height - b.height()) / 2 - b.top};
}

QByteArray figure_pdf(ProjectionState& st, FigureExtent extent, Paper paper) {
    // Installed before figure_sheet measures text, so that measuring and drawing both run after
    // it.
    install_printer_font_substitutions();
    const FigureSheet sheet = figure_sheet(st, extent, paper);
    // Crop sheets are exact sizes in points (twips / 20); ExactMatch stops Qt snapping them to a
    // standard paper.
    const QPageSize size =
        extent == FigureExtent::Page
            ? QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4)
            : QPageSize(QSizeF(sheet.width, sheet.height) / kTwipsPerPoint, QPageSize::Point,
                        QString(), QPageSize::ExactMatch);

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    // Set only by the document-end callback; it stays false if the document never ends or ends
    // unfinished.
    bool finished = false;
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(kFigureDpi);
        writer.setTitle(QString::fromUtf8(kDocumentName));
        writer.setCreator(QStringLiteral("Tamsel " TAMSEL_VERSION));
        writer.setPageLayout(
            QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        PrinterSurface surface(writer);
        surface.set_on_document_end([&](bool done) { finished = done; });
        // A surface that will not begin yields an empty array.
        if (!surface.begin())
            return {};
        draw_figure(st, surface, extent, sheet);
    }
    if (!finished)
        return {};
    return pdf.data();
}

QByteArray figure_svg(ProjectionState& st, FigureExtent extent, Paper paper) {
    install_printer_font_substitutions();
    const FigureSheet sheet = figure_sheet(st, extent, paper);
    // An A4 width of about 11905.5 twips is about 9921.3 dots.
    const double width_dots = sheet.width * kDotsPerTwip;
    const double height_dots = sheet.height * kDotsPerTwip;

    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    bool finished = false;
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setResolution(kFigureDpi);
        // The size takes whole dots, rounded up to 9922 in that example; the view box keeps the
        // fraction.
        generator.setSize(QSize(qCeil(width_dots), qCeil(height_dots)));
        generator.setViewBox(QRectF(0, 0, width_dots, height_dots));
        generator.setTitle(QString::fromUtf8(kDocumentName));
        generator.setDescription(QStringLiteral("Tamsel " TAMSEL_VERSION));
        PrinterSurface surface(generator);
        surface.set_on_document_end([&](bool done) { finished = done; });
        if (!surface.begin())
            return {};
        draw_figure(st, surface, extent, sheet);
    }
    if (!finished)
        return {};
    // The generator gives the size in whole dots and the view box to six digits; the sheet's
    // own size, in millimetres, over a view box of as many dots makes one user unit exactly
    // one dot.
    QString text = QString::fromUtf8(svg.data());
    // Matches the opening tag's width, height and viewBox; with no match no file is given.
    static const QRegularExpression head(
        QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\"\\s*viewBox=\"[^\"]*\""));
    const QRegularExpressionMatch m = head.match(text);
    if (!m.hasMatch())
        return {};
    const double mm_per_twip = kMillimetresPerInch / kTwipsPerInch;
    // An A4 sheet gets a width of 210mm over a view box about 9921.3 dots wide.
    text.replace(m.capturedStart(), m.capturedLength(),
                 QStringLiteral("<svg width=\"%1mm\" height=\"%2mm\"\n viewBox=\"0 0 %3 %4\"")
                     .arg(number(sheet.width * mm_per_twip), number(sheet.height * mm_per_twip),
                          number(width_dots), number(height_dots)));
    return text.toUtf8();
}

QByteArray picture_png(const DisplayList& picture, double pixel_ratio) {
    // A ratio that is not finite or not positive is taken as 1; a ratio of 2 gives a 1234 × 1106
    // image.
    if (!std::isfinite(pixel_ratio) || pixel_ratio <= 0)
        pixel_ratio = 1;
    QImage image(qRound(kPictureWidthPx * pixel_ratio), qRound(kPictureHeightPx * pixel_ratio),
                 QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paint_display_list(painter, picture, pixel_ratio / kTwipsPerPixel);
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    writer.setQuality(kPngQuality);
    if (!writer.write(image))
        return {};
    return png.data();
}

// QSaveFile replaces `path` only on commit, so any failure leaves an existing file as it was.
FileOutcome write_whole_file(const QString& path, const QByteArray& bytes) {
    const auto failure = [&](const QString& why) {
        return FileOutcome{false, QStringLiteral("ファイル「%1」を保存できませんでした（%2）。")
                                      .arg(QDir::toNativeSeparators(path), why)};
    };
    if (path.isEmpty())
        return failure(QStringLiteral("ファイル名がありません"));
    // An empty array is how the builders above report a figure they could not make.
    if (bytes.isEmpty())
        return failure(QStringLiteral("図を作れませんでした"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    // A short write or a failed flush; with no error recorded, the message points to a full disk.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.error() != QFileDevice::NoError
                                ? file.errorString()
                                : QStringLiteral("ディスクの空きが足りない可能性があります");
        file.cancelWriting();
        return failure(why);
    }
    if (!file.commit())
        return failure(file.errorString());
    return {true, {}};
}

} // namespace tamsel
