// tamsel-render: draws the standard projection without a window and writes JSON, PNG, and the
// printed page (or the projection alone) as PDF and SVG.
#include "app/qt/display_painter.h"
#include "app/qt/figure_files.h"
#include "app/qt/fonts.h"
#include "app/qt/output_files.h"
#include "app/qt/png_file.h"
#include "app/qt/program_start.h"
#include "app/qt/side_thread.h"
#include "app/qt/qt_text_metrics.h"
#include "app/tamsel_render/json_report.h"
#include "app/tamsel_render/render_options.h"
#include "cycle/cycle.h"
#include "render/output_mapping.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kPictureWidthPx = 617;  // 9255 twips
constexpr int kPictureHeightPx = 553; // 8295 twips
using tamsel::kTwipsPerPixel;

int refuse(const std::string& message) {
    std::fprintf(stderr, "tamsel-render: %s\n", tamsel::one_line(message).c_str());
    return 2;
}

int refuse(const tamsel::WriteFailure& failure) {
    const std::string name = failure.path == "-" ? "standard output" : failure.path;
    return refuse("could not write " + name + ": " + tamsel::english_reason(failure));
}

/// Writes `text` to standard output, a write error being a failure.
int print(const std::string& text) {
    tamsel::OutputFiles out(tamsel::OutputFiles::PipeWait::ForReader);
    const std::size_t index = out.add_standard_output().index;
    if (auto failure = out.set_bytes(index, text); failure || (failure = out.commit()))
        return refuse(*failure);
    return 0;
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

/// The picture box as PNG, painted onto `image` (white_picture at `scale`).
QByteArray png_of(const tamsel::DisplayList& picture, double scale, QImage image) {
    {
        QPainter painter(&image);
        tamsel::paint_display_list(painter, picture, scale / kTwipsPerPixel);
    }
    return tamsel::png_bytes(image);
}

std::vector<tamsel::ProbePoint> probe_points(const tamsel::RenderOptions& o) {
    std::vector<tamsel::ProbePoint> points;
    for (const auto& p : o.probes)
        points.push_back({p.x, p.y});
    return points;
}

} // namespace

int main(int argc, char** argv) {
    tamsel::open_missing_standard_descriptors();
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const tamsel::ParsedOptions parsed = tamsel::parse_render_options(args);
    if (!parsed.options)
        return refuse(parsed.error);
    const tamsel::RenderOptions& o = *parsed.options;
    if (o.help)
        return print(tamsel::render_usage());
    if (o.version)
        return print("tamsel-render (Tamsel) " TAMSEL_VERSION "\n");

    // Every output is opened (a temporary made beside each file) before anything is drawn, so
    // that a name that cannot be written is told at once; nothing is changed until all are made.
    tamsel::OutputFiles files(tamsel::OutputFiles::PipeWait::ForReader);
    struct Output {
        const std::string* path;
        std::size_t index = 0;
    };
    std::vector<Output> outputs;
    for (const std::string* path : {&o.json_path, &o.png_path, &o.pdf_path, &o.svg_path}) {
        if (path->empty())
            continue;
        const auto added =
            *path == "-" && path == &o.json_path ? files.add_standard_output() : files.add(*path);
        if (added.failure)
            return refuse(*added.failure);
        outputs.push_back({path, added.index});
    }

    // The font list is a third of the process's work, and it goes on on another core while this
    // one starts Qt and makes the state and the picture's memory: fontconfig's start (its
    // configuration and the cache of the fonts installed), which needs nothing of Qt's, then,
    // once Qt has started, Qt's font list made from it (QFontDatabase is thread-safe). The
    // picture is the same: the same fonts, found the same way, only sooner.
    std::atomic<bool> qt_started{false};
    tamsel::SideThread fonts([&qt_started] {
        FcInit();
        qt_started.wait(false);
        QFontDatabase::families();
    });
    struct Started { // Qt started, or given up: the font thread goes on either way
        std::atomic<bool>& flag;
        void operator()() const {
            flag.store(true);
            flag.notify_one();
        }
        ~Started() { (*this)(); }
    } started{qt_started};

    // A headless program: Qt's offscreen platform, whatever the environment names.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tamsel::begin_qt_start("tamsel-render", "Qt's offscreen platform could not start");
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    tamsel::end_qt_start();
    started();

    const StatePointer state = new_state();
    QImage image;
    if (!o.png_path.empty())
        image =
            white_picture(qRound(kPictureWidthPx * o.scale), qRound(kPictureHeightPx * o.scale));
    fonts.join();
    tamsel::install_font_substitutions();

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

    // Every output made in full before any is written; the page as 印刷 prints it, from the
    // tables of the same cycle.
    const tamsel::FigureExtent extent =
        o.crop ? tamsel::FigureExtent::Crop : tamsel::FigureExtent::Page;
    for (const Output& out : outputs) {
        QByteArray bytes;
        if (out.path == &o.json_path)
            bytes = QByteArray::fromStdString(tamsel::json_report(st, picture, probe_points(o)));
        else if (out.path == &o.png_path)
            bytes = png_of(picture, o.scale, std::move(image));
        else if (out.path == &o.pdf_path)
            bytes = tamsel::figure_pdf(st, extent, o.paper);
        else
            bytes = tamsel::figure_svg(st, extent, o.paper);
        if (bytes.isEmpty())
            return refuse("could not make the picture for " + *out.path);
        if (const auto failure =
                files.set_bytes(out.index, {bytes.constData(), static_cast<size_t>(bytes.size())}))
            return refuse(*failure);
    }
    if (const auto failure = files.commit())
        return refuse(*failure);
    // Every file is in place: the process ends here, without taking Qt and the drawing apart
    // piece by piece (the kernel takes the whole of it back at once).
    std::fflush(nullptr);
    _exit(0);
}
