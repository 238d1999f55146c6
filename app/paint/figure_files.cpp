/*
 * Turns the projection state into figure files and writes them out. figure_sheet sizes the sheet
 * first: the paper for a page, or, for a crop, the bounds of a recorded trial drawing measured
 * with FigureTextMetrics. draw_figure then prints onto a PrinterSurface over a QPdfWriter or
 * QSvgGenerator, with CentreShift moving the page centre for that one drawing. The SVG text is
 * then post-edited for fonts and its millimetre size. picture_png replays a display list into an
 * image. write_whole_file passes bytes through OutputFiles and turns failures into Japanese
 * messages.
 */
#include "app/paint/figure_files.h"

#include "app/paint/display_painter.h"
#include "app/paint/printer_surface.h"
#include "render/output_mapping.h"
#include "state/drawing_bounds.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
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
    // The 1×1 image is never drawn on; it only lends its resolution to QFontMetricsF. Its dots per
    // metre, qRound(1200 / 0.0254) = 47244, read back as a logical DPI of 1200.
    FigureTextMetrics() : device_(1, 1, QImage::Format_RGB32) {
        const int dots_per_metre = qRound(kFigureDpi / 0.0254);
        device_.setDotsPerMeterX(dots_per_metre);
        device_.setDotsPerMeterY(dots_per_metre);
    }
    double text_width(const FontSpec& font, std::string_view utf8) const override {
        // Dots become twips by dividing by 1200 / 1440 ≈ 0.833 dots per twip, so an advance of 600
        // dots returns 720 twips.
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
        // A spec with zero or negative points is measured at 9 pt.
        font.setPointSizeF(spec.points > 0 ? spec.points : 9);
        return QFontMetricsF(font, &device_);
    }
    QImage device_;
};

/// The paper in twips, portrait.
QSizeF paper_twips(Paper paper) {
    // Millimetres, the unit in which Qt keeps both sizes exact (its inches are rounded).
    const QPageSize size(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
    // One millimetre is 1440 / 25.4 ≈ 56.69 twips, so a 210 mm width gives about 11906 twips.
    return size.size(QPageSize::Millimeter) * (kTwipsPerInch / kMillimetresPerInch);
}

/// Moves the page's projection centre by the sheet's shift for the length of one drawing.
class CentreShift {
  public:
    // The original centre is saved first, so the destructor restores it exactly even when printing
    // throws.
    CentreShift(ProjectionState& st, const FigureSheet& sheet)
        : st_(st), x_(st.page_centre_x), y_(st.page_centre_y) {
        st_.page_centre_x += sheet.shift_x;
        st_.page_centre_y += sheet.shift_y;
    }
    ~CentreShift() {
        st_.page_centre_x = x_;
        st_.page_centre_y = y_;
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
        // The inner scope undoes the shift before the document is ended, so the state is back at
        // its own centre whatever end_document does.
        const CentreShift shift(st, sheet);
        if (extent == FigureExtent::Crop)
            print_projection(st, surface);
        else
            print_page(st, surface);
    }
    // The surface may already be closed after printing; end_document is called only on one that is
    // still open.
    if (surface.is_open())
        surface.end_document();
}

QString number(double v) {
    // Ten significant digits, so 147.4611111 mm is written as such rather than in Qt's default
    // six.
    return QString::number(v, 'g', 10);
}

/// Each font the SVG names, followed by faces of the same kind and width: another machine's
/// renderer without the first takes one of the others instead of a wider face, and the texts
/// the page placed side by side stay apart.
void name_fonts_with_fallbacks(QString& svg) {
    // Each match replaces the whole attribute: the text between matches is copied through
    // unchanged, and the copy swaps in for the original at the end.
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    const QString mincho = QStringLiteral(
        "IPAMincho, &apos;IPA明朝&apos;, &apos;MS Mincho&apos;, &apos;ＭＳ 明朝&apos;, "
        "&apos;Noto Serif CJK JP&apos;, serif");
    const QString gothic =
        QStringLiteral("IPAPGothic, &apos;IPA Pゴシック&apos;, &apos;MS PGothic&apos;, "
                       "&apos;Noto Sans CJK JP&apos;, sans-serif");
    QString out;
    qsizetype done = 0;
    for (auto it = family.globalMatch(svg); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        QString names;
        // Mincho is tested before Gothic, so a name containing both gets the Mincho list. A name
        // such as "Foo Sans" becomes "Foo Sans, sans-serif", and any other name gets a plain serif
        // fallback.
        if (name.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive) ||
            name.contains(QString::fromUtf8("明朝")))
            names = mincho;
        else if (name.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive))
            names = gothic;
        else if (name.contains(QStringLiteral("Sans"), Qt::CaseInsensitive))
            names = name + QStringLiteral(", sans-serif");
        else
            names = name + QStringLiteral(", serif");
        out += svg.mid(done, m.capturedStart() - done);
        out += QStringLiteral("font-family=\"%1\"").arg(names);
        done = m.capturedEnd();
    }
    out += svg.mid(done);
    svg = out;
}

} // namespace

FigureSheet figure_sheet(ProjectionState& st, FigureExtent extent, Paper paper) {
    if (extent == FigureExtent::Page) {
        const QSizeF size = paper_twips(paper);
        return {size.width(), size.height(), 0, 0};
    }
    // The crop's size comes from a trial run: the projection is recorded into a display list
    // rather than printed, and its ops are measured with the same metrics the printer surface
    // uses.
    DisplayList recorded(std::make_shared<FigureTextMetrics>());
    print_projection(st, recorded);
    Bounds b = drawing_bounds(recorded.ops(), FigureTextMetrics());
    if (b.empty)
        b.add(st.page_centre_x, st.page_centre_y);
    const double width =
        std::ceil((b.width() + 2 * kCropMarginTwips) / kTwipsPerPoint) * kTwipsPerPoint;
    const double height =
        std::ceil((b.height() + 2 * kCropMarginTwips) / kTwipsPerPoint) * kTwipsPerPoint;
    // The shift centres the content. With width 8360, content width 8005 and left edge 1000,
    // shift_x = 177.5 − 1000 = −822.5, so the content's left edge lands at 177.5 twips.
    return {width, height, (width - b.width()) / 2 - b.left, (height - b.height()) / 2 - b.top};
}

QByteArray figure_pdf(ProjectionState& st, FigureExtent extent, Paper paper) {
    install_printer_font_substitutions();
    const FigureSheet sheet = figure_sheet(st, extent, paper);
    // A page uses the standard paper. A crop uses its own size in points, 8360 twips giving 418
    // pt, and ExactMatch stops Qt from snapping it to a nearby standard size.
    const QPageSize size =
        extent == FigureExtent::Page
            ? QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4)
            : QPageSize(QSizeF(sheet.width, sheet.height) / kTwipsPerPoint, QPageSize::Point,
                        QString(), QPageSize::ExactMatch);

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    // Set only through the document-end callback, this flag decides success: a document that began
    // but did not end as done yields an empty array.
    bool finished = false;
    {
        QPdfWriter writer(&pdf);
        // The same 1200 dpi as the SVG and the text metrics, so pen widths in dots match across
        // outputs.
        writer.setResolution(kFigureDpi);
        writer.setTitle(QString::fromUtf8(kDocumentName));
        writer.setCreator(QStringLiteral("Tamsel " TAMSEL_VERSION));
        writer.setPageLayout(
            QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        PrinterSurface surface(writer);
        surface.set_on_document_end([&](bool done) { finished = done; });
        if (!surface.begin())
            return {};
        draw_figure(st, surface, extent, sheet);
    }
    // This is checked after the writer and surface have left scope, before the buffer's bytes are
    // returned.
    if (!finished)
        return {};
    return pdf.data();
}

QByteArray figure_svg(ProjectionState& st, FigureExtent extent, Paper paper) {
    install_printer_font_substitutions();
    const FigureSheet sheet = figure_sheet(st, extent, paper);
    // At 1200 dpi one twip is 0.833 dots, so 8360 twips become 6966.67 dots, and the pixel size
    // rounds up to 6967.
    const double width_dots = sheet.width * kDotsPerTwip;
    const double height_dots = sheet.height * kDotsPerTwip;

    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    bool finished = false;
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setResolution(kFigureDpi);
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
    static const QRegularExpression head(
        QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\"\\s*viewBox=\"[^\"]*\""));
    const QRegularExpressionMatch m = head.match(text);
    // Without the expected head the size cannot be rewritten, and the figure counts as failed.
    if (!m.hasMatch())
        return {};
    name_fonts_with_fallbacks(text);
    const double mm_per_twip = kMillimetresPerInch / kTwipsPerInch;
    // The sheet width becomes millimetres at 25.4 / 1440 per twip, so 8360 twips are written as
    // 147.4611111 mm over a view box 6966.666667 dots wide.
    text.replace(m.capturedStart(), m.capturedLength(),
                 QStringLiteral("<svg width=\"%1mm\" height=\"%2mm\"\n viewBox=\"0 0 %3 %4\"")
                     .arg(number(sheet.width * mm_per_twip), number(sheet.height * mm_per_twip),
                          number(width_dots), number(height_dots)));
    return text.toUtf8();
}

QByteArray picture_png(const DisplayList& picture, double pixel_ratio) {
    // NaN, infinite, zero or negative ratios fall back to 1. A ratio of 2 gives a 1234 × 1106
    // image.
    if (!std::isfinite(pixel_ratio) || pixel_ratio <= 0)
        pixel_ratio = 1;
    QImage image(qRound(kPictureWidthPx * pixel_ratio), qRound(kPictureHeightPx * pixel_ratio),
                 QImage::Format_RGB32);
    // The image is null when it cannot be allocated, for example at a very large ratio.
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The painter's scope ends before the image is encoded, so all drawing is finished first.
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

QString japanese_reason(const WriteFailure& failure) {
    switch (failure.problem) {
    case WriteProblem::NoName:
        return QStringLiteral("ファイル名がありません");
    case WriteProblem::NoPermission:
        return QStringLiteral("書き込む権限がありません");
    case WriteProblem::ReadOnlyFileSystem:
        return QStringLiteral("読み取り専用のファイルシステムです");
    case WriteProblem::DiskFull:
        return QStringLiteral("ディスクの空きが足りません");
    case WriteProblem::NameTooLong:
        return QStringLiteral("ファイル名が長すぎます");
    case WriteProblem::NoSuchFolder:
        return QStringLiteral("保存先のフォルダーがありません");
    case WriteProblem::NotAFolder:
        return QStringLiteral("保存先のパスの途中にフォルダーではなくファイルがあります");
    case WriteProblem::IsAFolder:
        return QStringLiteral("フォルダーです。ファイル名を指定してください");
    case WriteProblem::LinkToNothing:
        return QStringLiteral("リンク先のないシンボリックリンクです");
    case WriteProblem::UntrustedLink:
        return QStringLiteral("共有フォルダーにある他のユーザーのシンボリックリンクです");
    case WriteProblem::LinkLoop:
        return QStringLiteral("シンボリックリンクが輪になっています");
    case WriteProblem::NoReader:
        return QStringLiteral("読み出すプロセスのないパイプです");
    case WriteProblem::BrokenPipe:
        return QStringLiteral("パイプが切れました。読み出すプロセスが終わっています");
    case WriteProblem::Closed:
        return QStringLiteral("標準出力が閉じられています");
    case WriteProblem::OthersFile:
        return QStringLiteral("共有フォルダーにある他のユーザーのファイルで、置き換えられません");
    case WriteProblem::SameFile:
        return QStringLiteral("同じファイルに二つの出力が重なっています");
    case WriteProblem::NotWritable:
        return QStringLiteral("書き込み用に開けないファイルです");
    case WriteProblem::NoNewFiles:
        return QStringLiteral("このフォルダーには新しいファイルを作れません");
    case WriteProblem::Other:
        break;
    }
    // WriteProblem::Other and any value not listed fall through to here. The system's English
    // reason is embedded, decoded from the local 8-bit encoding.
    return QStringLiteral("システムのエラー: %1")
        .arg(QString::fromLocal8Bit(english_reason(failure).c_str()));
}

std::optional<WriteFailure> write_output(const QString& path, const QByteArray& bytes) {
    // A window must not hang on a pipe that nobody reads.
    OutputFiles files(OutputFiles::PipeWait::No);
    // The path goes through the file system's own encoding, so the bytes OutputFiles opens are
    // those the system names the file with.
    const OutputFiles::Added added = files.add(QFile::encodeName(path).toStdString());
    // An early return destroys `files`, and a Target's destructor closes its descriptor and
    // unlinks any temporary still held, so a failed add or set_bytes leaves no stray file.
    if (added.failure)
        return added.failure;
    if (auto failure = files.set_bytes(added.index, {bytes.constData(), std::size_t(bytes.size())}))
        return failure;
    // Only commit moves the temporary into place, or writes a stream or linked file.
    return files.commit();
}

FileOutcome write_whole_file(const QString& path, const QByteArray& bytes) {
    const auto failure = [&](const QString& why) {
        return FileOutcome{false, QStringLiteral("ファイル「%1」を保存できませんでした（%2）。")
                                      .arg(QDir::toNativeSeparators(path), why)};
    };
    // Figure builders return an empty array on failure. That case is reported before write_output
    // runs, so nothing at the path is opened or replaced.
    if (bytes.isEmpty())
        return failure(QStringLiteral("図を作れませんでした"));
    if (const auto problem = write_output(path, bytes))
        return failure(japanese_reason(*problem));
    return {true, {}};
}

} // namespace tamsel
