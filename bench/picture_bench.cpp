// What a user waits for on the Qt side, in process on the offscreen platform: the picture box's
// repaint (the display list replayed onto an image the size of PictureStereo, at device pixel
// ratio 1 and 2) and the printed page rendered to a PDF file. A benchmark with a time budget
// reports it as the counter target_us.
#include "app/qt/display_painter.h"
#include "app/qt/fonts.h"
#include "app/qt/qt_text_metrics.h"
#include "app/window/print_job.h"
#include "geometry/cycle.h"
#include "state/display_list.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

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

    explicit Projection(bool net) {
        st.picture = &picture;
        st.window_surface = &window;
        st.ht = 1;
        st.kt = 1;
        st.lt = 1;
        st.wulff_shown = net ? 1 : 0;
        tamsel::calc_stereo(st);
    }
};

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
