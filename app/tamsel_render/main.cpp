// tamsel-render: draws the standard projection without a window and writes JSON, PNG, and the
// printed page (or the projection alone) as PDF and SVG.
#include "app/paint/display_painter.h"
#include "app/paint/figure_files.h"
#include "app/paint/fonts.h"
#include "app/paint/output_files.h"
#include "app/paint/png_file.h"
#include "app/paint/program_start.h"
#include "app/paint/qt_text_metrics.h"
#include "app/tamsel_render/fresh_memory.h"
#include "app/tamsel_render/json_report.h"
#include "app/tamsel_render/render_options.h"
#include "cycle/cycle.h"
#include "render/output_mapping.h"
#include "render/wulff_net.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <thread>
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
    const std::string name = failure.path == "-" ? "standard output" : tamsel::quoted(failure.path);
    return refuse("could not write " + name + ": " + tamsel::english_reason(failure));
}

/// Writes `text` to standard output, a write error being a failure.
int print(const std::string& text) {
    tamsel::OutputFiles out(tamsel::OutputFiles::PipeWait::ForReader);
    const auto added = out.add_standard_output();
    if (added.failure)
        return refuse(*added.failure);
    if (auto failure = out.set_bytes(added.index, text); failure || (failure = out.commit()))
        return refuse(*failure);
    return 0;
}

/// A white picture in fresh memory (2 MiB pages: fresh_memory.h says why).
QImage white_picture(int width, int height) {
    QImage image;
    const qsizetype bytes_per_line = qsizetype(width) * 4;
    const auto bytes = static_cast<std::size_t>(bytes_per_line) * static_cast<std::size_t>(height);
    auto memory = std::make_unique<tamsel::FreshMemory>(bytes);
    if (memory->data() != nullptr) {
        auto* bits = static_cast<uchar*>(memory->data());
        image = QImage(
            bits, width, height, bytes_per_line, QImage::Format_RGB32,
            [](void* info) { delete static_cast<tamsel::FreshMemory*>(info); }, memory.release());
    } else {
        image = QImage(width, height, QImage::Format_RGB32);
    }
    image.fill(Qt::white);
    return image;
}

/// The projection state (600 kB of tables) in fresh memory too.
struct StateRelease {
    std::unique_ptr<tamsel::FreshMemory> memory; // none: from the heap
    void operator()(tamsel::ProjectionState* st) const {
        if (!memory)
            delete st;
        else
            st->~ProjectionState();
    }
};
using StatePointer = std::unique_ptr<tamsel::ProjectionState, StateRelease>;

StatePointer new_state() {
    auto memory = std::make_unique<tamsel::FreshMemory>(sizeof(tamsel::ProjectionState));
    if (void* at = memory->data())
        return StatePointer(new (at) tamsel::ProjectionState, StateRelease{std::move(memory)});
    return StatePointer(new tamsel::ProjectionState, StateRelease{});
}

/// The calls of `ground` that the cycle marks as the picture's ground, painted onto `image`.
void paint_ground(QImage& image, const tamsel::DisplayList& ground, double scale) {
    if (ground.ground_size() == 0)
        return;
    tamsel::paint_display_list_in_bands(image, QTransform(), ground, scale / kTwipsPerPixel, 0,
                                        ground.ground_size());
}

/// `picture`'s ground is `ground`'s: the same calls, as many.
bool same_ground(const tamsel::DisplayList& picture, const tamsel::DisplayList& ground) {
    const std::size_t n = ground.ground_size();
    return n > 0 && picture.ground_size() == n &&
           std::equal(ground.ops().begin(), ground.ops().begin() + std::ptrdiff_t(n),
                      picture.ops().begin());
}

/// The picture box as PNG, painted onto `image` (white_picture at `scale`, with `ground`
/// painted on it by paint_ground).
QByteArray png_of(const tamsel::DisplayList& picture, const tamsel::DisplayList& ground,
                  double scale, QImage image) {
    {
        std::size_t first = 0;
        if (same_ground(picture, ground))
            first = ground.ground_size();
        else if (ground.ground_size() > 0)
            image.fill(Qt::white);
        QPainter painter(&image);
        tamsel::paint_display_list(painter, picture, scale / kTwipsPerPixel, first,
                                   picture.ops().size());
    }
    return tamsel::png_bytes(image);
}

std::vector<tamsel::ProbePoint> probe_points(const tamsel::RenderOptions& o) {
    std::vector<tamsel::ProbePoint> points;
    for (const auto& p : o.probes)
        points.push_back({p.x, p.y});
    return points;
}

/// The stages this thread reaches that the font thread waits for, in order. Leaving main early
/// gives up (GiveUp): the font thread then stops at the next stage it waits for.
enum class Stage : int { Starting, QtStarted, StateReady, GivenUp };

class Handoff {
  public:
    void reach(Stage stage) {
        stage_.store(static_cast<int>(stage));
        stage_.notify_all();
    }
    /// Waits until `stage` or a later one is reached; false when given up.
    bool wait_for(Stage stage) {
        int now = stage_.load();
        for (; now < static_cast<int>(stage); now = stage_.load())
            stage_.wait(now);
        return now != static_cast<int>(Stage::GivenUp);
    }

  private:
    std::atomic<int> stage_{static_cast<int>(Stage::Starting)};
};

struct GiveUp {
    Handoff& handoff;
    ~GiveUp() { handoff.reach(Stage::GivenUp); }
};

} // namespace

int main(int argc, char** argv) {
    tamsel::fresh_heap_in_large_pages();
    tamsel::open_missing_standard_descriptors();
    // A reader that has gone is told as a failure ("broken pipe", exit status 2) once the
    // temporaries are removed, rather than ending the process with them left behind; an
    // interrupt or a termination removes them too.
    std::signal(SIGPIPE, SIG_IGN);
    tamsel::remove_temporaries_on_signals();
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const tamsel::ParsedOptions parsed = tamsel::parse_render_options(args);
    if (!parsed.options)
        return refuse(parsed.error);
    const tamsel::RenderOptions& o = *parsed.options;
    for (const std::string& notice : parsed.notices)
        std::fprintf(stderr, "tamsel-render: %s\n", tamsel::one_line(notice).c_str());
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

    // Two threads. This one starts Qt, makes the state and the picture's memory, and paints the
    // Wulff net (the picture's ground, which needs no font); the other, meanwhile, starts
    // fontconfig (its configuration and the cache of the fonts installed), which needs nothing
    // of Qt's, then, once Qt has started, makes Qt's font list from it (QFontDatabase is
    // thread-safe) and runs the cycle, whose labels are measured in those fonts. The font list
    // is a third of the process's work and came first in line; the net is most of the
    // painting. The picture is the same: the same fonts, found the same way, and the rest of
    // the calls replayed over the ground as over a ground replayed with them.
    tamsel::ProjectionState* st = nullptr;
    const auto metrics = std::make_shared<tamsel::QtTextMetrics>();
    tamsel::DisplayList picture(metrics);
    tamsel::DisplayList window(metrics);
    Handoff handoff;
    std::atomic<bool> fontconfig_ready{false};
    bool drawn = false;
    std::jthread fonts([&] {
        FcInit();
        fontconfig_ready.store(true);
        fontconfig_ready.notify_one();
        if (!handoff.wait_for(Stage::QtStarted))
            return;
        QFontDatabase::families();
        tamsel::install_font_substitutions();
        if (!handoff.wait_for(Stage::StateReady))
            return;
        drawn = tamsel::calc_stereo(*st);
        // A load read at the pick's point needs the view first: the picture is drawn again
        // with it.
        if (drawn && o.pick && tamsel::take_slip_load_at_pick(*st, o.slip, o.pick->x, o.pick->y))
            drawn = tamsel::calc_stereo(*st);
        if (drawn)
            tamsel::apply_render_pick(*st, o);
    });
    const GiveUp give_up{handoff}; // before the font thread is joined, however main is left

    // A headless program: Qt's offscreen platform, whatever the environment names.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tamsel::begin_qt_start("tamsel-render", "Qt's offscreen platform could not start");
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    tamsel::end_qt_start();
    handoff.reach(Stage::QtStarted);

    const StatePointer state = new_state();
    st = state.get();
    st->picture = &picture;
    st->window_surface = &window;
    tamsel::apply_render_options(*st, o);
    // The net as the cycle will draw it, from the same settings, before the cycle changes the
    // state; the picture is painted from it only if the cycle's list starts with these calls.
    tamsel::DisplayList ground(metrics);
    if (!o.png_path.empty() && st->wulff_shown == 1)
        tamsel::draw_wulff_net(*st, ground, tamsel::picture_mapping(st->map_diameter));
    handoff.reach(Stage::StateReady);

    QImage image;
    if (!o.png_path.empty()) {
        image =
            white_picture(qRound(kPictureWidthPx * o.scale), qRound(kPictureHeightPx * o.scale));
        // A painter's first font is resolved through fontconfig: not before it has its
        // configuration, or this thread would read it all a second time.
        fontconfig_ready.wait(false);
        paint_ground(image, ground, o.scale);
    }
    fonts.join();
    if (!drawn)
        return refuse("the indices give no direction");

    // Every output made in full before any is written; the page as 印刷 prints it, from the
    // tables of the same cycle.
    const tamsel::FigureExtent extent =
        o.crop ? tamsel::FigureExtent::Crop : tamsel::FigureExtent::Page;
    for (const Output& out : outputs) {
        QByteArray bytes;
        if (out.path == &o.json_path) {
            std::size_t replaced = 0;
            bytes = QByteArray::fromStdString(
                tamsel::json_report(*st, picture, probe_points(o), &replaced));
            if (replaced > 0)
                std::fprintf(stderr,
                             "tamsel-render: the report's text held %zu byte(s) that are not "
                             "UTF-8 (a name in another encoding); each is written as U+FFFD\n",
                             replaced);
        } else if (out.path == &o.png_path)
            bytes = png_of(picture, ground, o.scale, std::move(image));
        else if (out.path == &o.pdf_path)
            bytes = tamsel::figure_pdf(*st, extent, o.paper);
        else
            bytes = tamsel::figure_svg(*st, extent, o.paper);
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
