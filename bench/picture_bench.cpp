// What a user waits for on the Qt side, in process on the offscreen platform: the picture box's
// repaint (the display list replayed onto an image the size of PictureStereo, at device pixel
// ratio 1 and 2; then as the box paints it, from the images it keeps) and the printed page
// rendered to a PDF file. A benchmark with a time budget reports it as the counter target_us.
#include "app/qt/display_painter.h"
#include "app/qt/fonts.h"
#include "app/qt/picture_layers.h"
#include "app/qt/qt_text_metrics.h"
#include "app/window/print_job.h"
#include "geometry/cycle.h"
#include "panels/rotation.h"
#include "state/display_list.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kPictureWidthPx = 617; // PictureStereo: 9255 × 8295 twips
constexpr int kPictureHeightPx = 553;
constexpr double kPixelsPerTwip = 1.0 / 15;

// The projection of 1 1 1 as the window computes it: its state, and display lists measured
// with the real fonts.
struct Projection {
    std::unique_ptr<tamsel::ProjectionState> owned = std::make_unique<tamsel::ProjectionState>();
    tamsel::ProjectionState& st = *owned;
    std::shared_ptr<tamsel::QtTextMetrics> metrics = std::make_shared<tamsel::QtTextMetrics>();
    tamsel::DisplayList picture{metrics}, window{metrics};

    explicit Projection(bool net, double lt = 1) {
        st.picture = &picture;
        st.window_surface = &window;
        st.ht = 1;
        st.kt = 1;
        st.lt = lt;
        st.wulff_shown = net ? 1 : 0;
        tamsel::calc_stereo(st);
    }
};

// The picture box's backing store at a ratio.
QImage screen(int ratio) {
    QImage image(kPictureWidthPx * ratio, kPictureHeightPx * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

const QSize kBox(kPictureWidthPx, kPictureHeightPx);
const QRect kWholeBox(QPoint(0, 0), kBox);

// The box's paint from its kept images, as PictureBox::paintEvent makes it.
void paint_layered(QImage& image, tamsel::PictureLayers& layers, const tamsel::DisplayList& list,
                   const QRect& dirty = kWholeBox) {
    QPainter painter(&image);
    layers.paint(painter, &list, kBox, dirty);
}

// The median time (µs) of the picture replayed in one go, the lists taken in turn.
double full_replay_us(int ratio, const std::vector<const tamsel::DisplayList*>& lists) {
    QImage image = screen(ratio);
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const auto start = std::chrono::steady_clock::now();
        QPainter painter(&image);
        tamsel::paint_picture(painter, lists[std::size_t(i) % lists.size()], kBox);
        painter.end();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
}

// What PictureBox::paintEvent does: white ground, then the list, on a backing-store image.
void BM_Repaint(benchmark::State& state) {
    const int ratio = static_cast<int>(state.range(0));
    const bool net = state.range(1) != 0;
    const Projection p(net);
    QImage image(kPictureWidthPx * ratio, kPictureHeightPx * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(QRectF(0, 0, kPictureWidthPx, kPictureHeightPx), Qt::white);
        tamsel::paint_display_list(painter, p.picture, kPixelsPerTwip);
    }
    state.counters["ops"] = static_cast<double>(p.picture.ops().size());
    if (ratio == 1)
        state.counters["target_us"] = net ? 3000 : 500;
}
BENCHMARK(BM_Repaint)
    ->ArgNames({"ratio", "net"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// An arrow step's repaint: a new projection over the same default net, painted over the kept
// image of the net (two projections in turn, so that the picture is new on every paint).
void BM_RepaintSameNet(benchmark::State& state) {
    const int ratio = static_cast<int>(state.range(0));
    const Projection a(true, 1), b(true, 0);
    QImage image = screen(ratio);
    tamsel::PictureLayers layers;
    paint_layered(image, layers, a.picture);
    bool first = false;
    for (auto _ : state) {
        paint_layered(image, layers, first ? a.picture : b.picture);
        first = !first;
    }
    if (layers.ground_made() != 1)
        state.SkipWithError("the net's image was made again");
    state.counters["target_us"] = ratio == 1 ? 500 : 3000;
}
BENCHMARK(BM_RepaintSameNet)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A repaint after a change of the net's settings (two thin-line colours in turn): the net's
// image and the picture's are made anew. Budget: the replay in one go of the same pictures,
// measured here, plus 10 %.
void BM_RepaintNetChanged(benchmark::State& state) {
    const int ratio = static_cast<int>(state.range(0));
    Projection a(true), b(true);
    b.st.thin_color = 8;
    tamsel::calc_stereo(b.st);
    const double budget = 1.1 * full_replay_us(ratio, {&a.picture, &b.picture});
    QImage image = screen(ratio);
    tamsel::PictureLayers layers;
    bool first = false;
    for (auto _ : state) {
        paint_layered(image, layers, first ? a.picture : b.picture);
        first = !first;
    }
    state.counters["full_replay_us"] = budget / 1.1;
    state.counters["target_us"] = budget;
}
BENCHMARK(BM_RepaintNetChanged)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A pointer move with a pick standing: only the readout overlay changed, within the union of
// where it was and where it is (here 220 × 60 pixels); the picture under it is copied from the
// kept image and the overlay painted over it.
void BM_RepaintOverlayOnly(benchmark::State& state) {
    const int ratio = static_cast<int>(state.range(0));
    Projection p(true);
    if (!tamsel::pick(p.st, tamsel::PickMode::Orientation, 6200, 3100)) {
        state.SkipWithError("no pick");
        return;
    }
    QImage image = screen(ratio);
    tamsel::PictureLayers layers;
    paint_layered(image, layers, p.picture);
    const long made = layers.picture_made();
    int step = 0;
    for (auto _ : state) {
        const QRect dirty(300 + step % 40, 200, 220, 60);
        QPainter painter(&image);
        layers.paint(painter, &p.picture, kBox, dirty);
        painter.setClipRect(dirty);
        painter.drawLine(dirty.topLeft(), dirty.bottomRight());
        painter.drawText(dirty, QStringLiteral("φ 35.26°  ψ 45.00°"));
        ++step;
    }
    if (layers.picture_made() != made)
        state.SkipWithError("the picture was made again");
    if (ratio == 2)
        state.counters["target_us"] = 1000;
}
BENCHMARK(BM_RepaintOverlayOnly)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The 印刷 button's page, into a PDF file. Printing reads the tables the last cycle left and
// uses zone_list's working rows, so every page is printed after a fresh cycle (not timed).
void BM_PrintPageToPdf(benchmark::State& state) {
    const bool net = state.range(0) != 0;
    Projection p(net);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    for (auto _ : state) {
        state.PauseTiming();
        tamsel::calc_stereo(p.st);
        state.ResumeTiming();
        const tamsel::PrintOutcome outcome = tamsel::print_to_pdf_file(p.st, path);
        if (!outcome.ok) {
            state.SkipWithError(outcome.message.toStdString().c_str());
            break;
        }
    }
    if (!net)
        state.counters["target_us"] = 20000;
}
BENCHMARK(BM_PrintPageToPdf)->ArgName("net")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the window program starts.
    QApplication app(argc, argv);
    tamsel::install_font_substitutions();
    QApplication::setFont(tamsel::window_default_font());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
