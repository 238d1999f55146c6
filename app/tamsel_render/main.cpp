// tamsel-render: draws the standard projection without a window and writes JSON, PNG, and the
// printed page (or the projection alone) as PDF and SVG.
#include "app/qt/display_painter.h"
#include "app/qt/figure_files.h"
#include "app/qt/fonts.h"
#include "app/qt/png_file.h"
#include "app/qt/qt_text_metrics.h"
#include "app/tamsel_render/json_report.h"
#include "app/tamsel_render/render_options.h"
#include "geometry/cycle.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <sys/mman.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kPictureWidthPx = 617;  // 9255 twips
constexpr int kPictureHeightPx = 553; // 8295 twips
constexpr double kTwipsPerPixel = 15;

int refuse(const std::string& message) {
    std::fprintf(stderr, "tamsel-render: %s\n", message.c_str());
    return 2;
}

/// Empty when `path` can be written (a file in an existing, writable folder).
std::string unwritable(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    if (info.isDir())
        return path + " is a folder";
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return "the folder of " + path + " does not exist";
    if (!folder.isWritable() || (info.exists() && !info.isWritable()))
        return path + " cannot be written";
    return {};
}

/// `bytes` of zeroed memory that the kernel maps in one call, or null. Touched page by page,
/// fresh memory costs a page fault every 4 KiB, and on a virtual machine a fault can take ten
/// microseconds: the 1.3 MB of a 617 × 553 picture cost more that way than painting it.
void* populated(std::size_t bytes) {
    void* memory = bytes > 0 ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0)
                             : MAP_FAILED;
    return memory == MAP_FAILED ? nullptr : memory;
}

/// A white picture in populated memory.
QImage white_picture(int width, int height) {
    QImage image;
    const qsizetype bytes_per_line = qsizetype(width) * 4;
    const auto bytes = static_cast<std::size_t>(bytes_per_line) * static_cast<std::size_t>(height);
    if (void* memory = populated(bytes)) {
        struct Mapping {
            void* at;
            std::size_t bytes;
        };
        image = QImage(
            static_cast<uchar*>(memory), width, height, bytes_per_line, QImage::Format_RGB32,
            [](void* info) {
                const auto* m = static_cast<Mapping*>(info);
                munmap(m->at, m->bytes);
                delete m;
            },
            new Mapping{memory, bytes});
    } else {
        image = QImage(width, height, QImage::Format_RGB32);
    }
    image.fill(Qt::white);
    return image;
}

/// The projection state (600 kB of tables) in populated memory, for the same reason.
struct StateRelease {
    bool mapped = false;
    void operator()(tamsel::ProjectionState* st) const {
        if (!mapped) {
            delete st;
            return;
        }
        st->~ProjectionState();
        munmap(st, sizeof(tamsel::ProjectionState));
    }
};
using StatePointer = std::unique_ptr<tamsel::ProjectionState, StateRelease>;

StatePointer new_state() {
    if (void* memory = populated(sizeof(tamsel::ProjectionState)))
        return StatePointer(new (memory) tamsel::ProjectionState, StateRelease{true});
    return StatePointer(new tamsel::ProjectionState, StateRelease{false});
}

bool save(const std::string& path, const QByteArray& bytes) {
    QSaveFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

std::vector<tamsel::ProbePoint> probe_points(const tamsel::RenderOptions& o) {
    std::vector<tamsel::ProbePoint> points;
    for (const auto& p : o.probes)
        points.push_back({p.x, p.y});
    return points;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const tamsel::ParsedOptions parsed = tamsel::parse_render_options(args);
    if (!parsed.options)
        return refuse(parsed.error);
    const tamsel::RenderOptions& o = *parsed.options;
    if (o.help) {
        std::fputs(tamsel::render_usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::fputs("tamsel-render (Tamsel) " TAMSEL_VERSION "\n", stdout);
        return 0;
    }
    for (const std::string* path : {&o.json_path, &o.png_path, &o.pdf_path, &o.svg_path}) {
        if (path->empty() || *path == "-")
            continue;
        if (const std::string why = unwritable(*path); !why.empty())
            return refuse(why);
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tamsel::install_font_substitutions();

    const StatePointer state = new_state();
    tamsel::ProjectionState& st = *state;
    const auto metrics = std::make_shared<tamsel::QtTextMetrics>();
    tamsel::DisplayList picture(metrics);
    tamsel::DisplayList window(metrics);
    st.picture = &picture;
    st.window_surface = &window;
    tamsel::apply_render_options(st, o);
    if (!tamsel::calc_stereo(st))
        return refuse("the indices give no direction");
    tamsel::apply_render_pick(st, o);

    QByteArray json;
    if (!o.json_path.empty())
        json = QByteArray::fromStdString(tamsel::json_report(st, picture, probe_points(o)));

    // The page as 印刷 prints it, from the tables of the same cycle; made in full before any
    // file is written.
    const tamsel::FigureExtent extent =
        o.crop ? tamsel::FigureExtent::Crop : tamsel::FigureExtent::Page;
    QByteArray pdf, svg;
    if (!o.pdf_path.empty() && (pdf = tamsel::figure_pdf(st, extent, o.paper)).isEmpty())
        return refuse("could not make the PDF page");
    if (!o.svg_path.empty() && (svg = tamsel::figure_svg(st, extent, o.paper)).isEmpty())
        return refuse("could not make the SVG page");

    QByteArray png;
    if (!o.png_path.empty()) {
        QImage image =
            white_picture(qRound(kPictureWidthPx * o.scale), qRound(kPictureHeightPx * o.scale));
        {
            QPainter painter(&image);
            tamsel::paint_display_list(painter, picture, o.scale / kTwipsPerPixel);
        }
        const QByteArray bytes = tamsel::png_bytes(image);
        if (bytes.isEmpty() || !save(o.png_path, bytes))
            return refuse("could not write " + o.png_path);
    }
    if (!pdf.isEmpty() && !save(o.pdf_path, pdf))
        return refuse("could not write " + o.pdf_path);
    if (!svg.isEmpty() && !save(o.svg_path, svg))
        return refuse("could not write " + o.svg_path);
    if (!json.isEmpty()) {
        if (o.json_path == "-") {
            std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
        } else if (!save(o.json_path, json)) {
            return refuse("could not write " + o.json_path);
        }
    }
    return 0;
}
