// What a user waits for on the Qt side, in process on the offscreen platform: the picture box's
// repaint (the display list replayed onto an image the size of PictureStereo, at device pixel
// ratio 1 and 2; then as the box paints it, from the images it keeps) and the printed page
// rendered to a PDF file; one step of dragging the crystal over the net; a key press in a box
// after a huge paste. A benchmark with a time budget reports it as the counter target_us.
#include "app/paint/display_painter.h"
#include "app/paint/fonts.h"
#include "app/paint/picture_layers.h"
#include "app/paint/qt_text_metrics.h"
#include "app/widgets/first_line_box.h"
#include "app/window/print_job.h"
#include "cycle/cycle.h"
#include "panels/crystal_drag.h"
#include "panels/rotation.h"
#include "state/display_list.h"
#include "window_bench_main.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kPictureWidthPx = 617; // PictureStereo: 9255 × 8295 twips
constexpr int kPictureHeightPx = 553;
constexpr double kPixelsPerTwip = 1.0 / 15;

// The projection of 1 1 1 as the window computes it: its state, and display lists measured
// with the real fonts; stereographic over the Wulff net unless told, or equal-area over the
// Schmidt net.
struct Projection {
    std::unique_ptr<tamsel::ProjectionState> owned = std::make_unique<tamsel::ProjectionState>();
    tamsel::ProjectionState& st = *owned;
    std::shared_ptr<tamsel::QtTextMetrics> metrics = std::make_shared<tamsel::QtTextMetrics>();
    tamsel::DisplayList picture{metrics}, window{metrics};

    explicit Projection(bool net, double centre_l = 1,
                        tamsel::ProjectionKind kind = tamsel::ProjectionKind::Stereographic) {
        st.picture = &picture;
        st.projection = kind;
        st.window_surface = &window;
        st.centre_h = 1;
        st.centre_k = 1;
        st.centre_l = centre_l;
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

// The list replayed in one go, as PictureBox::paintEvent did before it kept images: white
// ground, then the list, on a backing-store image.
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

// The projection a benchmark's second argument names: 0 the Wulff net's, 1 the Schmidt net's.
tamsel::ProjectionKind kind_of(const benchmark::State& state) {
    return state.range(1) != 0 ? tamsel::ProjectionKind::EqualArea
                               : tamsel::ProjectionKind::Stereographic;
}

// An arrow step's repaint: a new projection over the same default net, painted over the kept
// image of the net (two projections in turn, so that the picture is new on every paint). The
// Schmidt net beside the Wulff net, with the same budget.
void BM_RepaintSameNet(benchmark::State& state) {
    const int ratio = static_cast<int>(state.range(0));
    const Projection a(true, 1, kind_of(state)), b(true, 0, kind_of(state));
    QImage image = screen(ratio);
    tamsel::PictureLayers layers;
    paint_layered(image, layers, a.picture);
    layers.make_ground(&a.picture); // as the box does when idle after the net changed
    bool first = false;
    for (auto _ : state) {
        paint_layered(image, layers, first ? a.picture : b.picture);
        first = !first;
    }
    if (layers.ground_made() != 1)
        state.SkipWithError("the net's image was made again");
    state.counters["target_us"] = ratio == 1 ? 500 : 3000;
}
BENCHMARK(BM_RepaintSameNet)
    ->ArgNames({"ratio", "schmidt"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// One step of a right-button drag of the crystal over the standing net: the turn from where the
// drag began (the cycle, computing the tables and recording the picture) and the repaint over
// the kept image of the net. The pointer goes back and forth between two places, so that every
// step draws a new picture.
void BM_DragStep(benchmark::State& state) {
    const int ratio = static_cast<int>(state.range(0));
    Projection p(true);
    const auto drag = tamsel::begin_crystal_drag(p.st, 5200, 3300);
    if (!drag) {
        state.SkipWithError("no drag");
        return;
    }
    QImage image = screen(ratio);
    tamsel::PictureLayers layers;
    paint_layered(image, layers, p.picture);
    layers.make_ground(&p.picture);
    int step = 0;
    for (auto _ : state) {
        const double x = 5300 + 40 * (step % 2), y = 3350 + 30 * (step % 2);
        if (!tamsel::drag_crystal(p.st, *drag, x, y)) {
            state.SkipWithError("the drag did not turn");
            return;
        }
        paint_layered(image, layers, p.picture);
        ++step;
    }
    if (layers.ground_made() != 1)
        state.SkipWithError("the net's image was made again");
    state.counters["target_us"] = ratio == 1 ? 500 : 4000;
}
BENCHMARK(BM_DragStep)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The wall clock: the other cores take part in a new net's wide strokes, so the time the user
// waits for the frame is the measure (a processor clock of this thread alone would leave their
// part out). On a shared machine it swings with the load: compare medians of one run.
double wall_seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Another process that keeps one core busy while it lives: a child spinning until killed.
class BusyCore {
  public:
    BusyCore() {
        pid_ = fork();
        if (pid_ == 0) {
            std::atomic<unsigned long> spin{0};
            for (;;)
                spin.fetch_add(1, std::memory_order_relaxed);
        }
    }
    ~BusyCore() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    BusyCore(const BusyCore&) = delete;
    BusyCore& operator=(const BusyCore&) = delete;
    [[nodiscard]] bool running() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
};

// A repaint after a change of the net's settings (two thin-line colours in turn): the picture's
// image is made anew, the net painted in bands at once and the rest over it (the net's own
// image waits until the box is idle). Budget: the new net within one frame at 60 Hz, 16 ms, at
// ratio 2 (3 ms at ratio 1, as the replay with the net at ratio 1); with another process busy
// on one core (busy:1), 24 ms at ratio 2. full_replay_us is the replay by one painter in one go
// of the same two pictures (the box's repaint before it kept images), measured just before.
// Both are timed by the wall clock. The Schmidt net beside the Wulff net, with the same budget.
void BM_RepaintNetChanged(benchmark::State& state) {
    const int ratio = static_cast<int>(state.range(0));
    const bool busy = state.range(2) != 0;
    Projection a(true, 1, kind_of(state)), b(true, 1, kind_of(state));
    b.st.thin_color = 8;
    tamsel::calc_stereo(b.st);
    QImage image = screen(ratio);
    std::optional<BusyCore> other;
    if (busy) {
        other.emplace();
        if (!other->running()) {
            state.SkipWithError("no busy process");
            return;
        }
    }

    std::vector<double> full_us;
    for (int i = 0; i < 11; ++i) {
        const double start = wall_seconds();
        QPainter painter(&image);
        tamsel::paint_picture(painter, i % 2 == 0 ? &a.picture : &b.picture, kBox);
        painter.end();
        full_us.push_back((wall_seconds() - start) * 1e6);
    }
    std::nth_element(full_us.begin(), full_us.begin() + 5, full_us.end());

    tamsel::PictureLayers layers;
    bool first = false;
    for (auto _ : state) {
        const double start = wall_seconds();
        paint_layered(image, layers, first ? a.picture : b.picture);
        state.SetIterationTime(wall_seconds() - start);
        first = !first;
    }
    state.counters["full_replay_us"] = full_us[5];
    state.counters["target_us"] = ratio == 1 ? 3000 : busy ? 24000 : 16000;
}
BENCHMARK(BM_RepaintNetChanged)
    ->ArgNames({"ratio", "schmidt", "busy"})
    ->ArgsProduct({{1, 2}, {0, 1}, {0}})
    ->Args({2, 0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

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

// A key typed into an index box after a megabyte was pasted into it: the box keeps
// kMaxBoxCharacters of the paste, so a key press (a digit and its Backspace, each laid out and
// painted) costs what it costs in a box of a few characters.
void BM_KeyPressAfterHugePaste(benchmark::State& state) {
    tamsel::FirstLineBox box(QStringLiteral("1\n"), nullptr);
    box.resize(33, 18);
    box.show();
    QGuiApplication::clipboard()->setText(QString(1 << 20, QLatin1Char('5')));
    box.selectAll();
    box.paste();
    QApplication::processEvents();
    auto key = [&box](Qt::Key code, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &release);
        box.repaint();
    };
    for (auto _ : state) {
        key(Qt::Key_Backspace, QString());
        key(Qt::Key_7, QStringLiteral("7"));
    }
    state.counters["target_us"] = 2 * 16000; // two key presses, 16 ms each
}
BENCHMARK(BM_KeyPressAfterHugePaste)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return tamsel::bench::run_window_benchmarks(argc, argv);
}
