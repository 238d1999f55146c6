// Whole processes, as a user starts them.
//
//  - tamsel-render --hkl 1 1 1 --net --png out.png, spawned and waited for, against a matplotlib
//    program drawing the same figure in the same run (the budget: 15 times faster); likewise
//    --pdf and --svg (the printed page as a vector file) and --svg --crop.
//  - The window program's start-up: a child of this benchmark (this program again, started with
//    --window-probe) does what app/main.cpp does (QApplication on the offscreen platform,
//    Form1Stereo, show) and processes events until the splash picture has been painted; the
//    time from the spawn to that moment is the start-up the user sees. The same child then
//    reveals the layout as the timer would, switches the net on, presses 計算, waits until the
//    picture has been painted, and reports its resident memory.
//
// Times are wall-clock, from before the spawn (manual time). The children's processor time is
// reported as cpu_ms: on a machine shared with other work the wall-clock time stretches, and
// the processor time is what it comes down to when the machine is free. Budgets are reported as
// the counters target_us and target_MB.
#include "app/paint/fonts.h"
#include "app/window/form1stereo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kWindowProbe = "--window-probe";

std::int64_t monotonic_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// --- The child: the window program's start-up ----------------------------------------------

// Notes when a widget gets its paint event; after the event loop has handled it, the widget
// has been painted into the window's backing store.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

bool wait_until_painted(const PaintWatch& watch) {
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return watch.painted;
}

long long resident_bytes() {
    long long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

int window_probe(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What app/main.cpp does.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamsel"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    tamsel::install_font_substitutions();
    QApplication::setFont(tamsel::window_default_font());
    tamsel::Form1Stereo window;

    auto* splash = window.findChild<QLabel*>(QStringLiteral("Image1"));
    auto* picture = window.findChild<QWidget*>(QStringLiteral("PictureStereo"));
    auto* net = window.findChild<QPushButton*>(QStringLiteral("ウルフネット"));
    auto* calculate = window.findChild<QPushButton*>(QStringLiteral("計算"));
    if (!splash || !picture || !net || !calculate)
        return 1;

    const PaintWatch splash_painted(splash);
    window.show();
    if (!wait_until_painted(splash_painted))
        return 1;
    const std::int64_t splash_ns = monotonic_ns();

    window.on_splash_timer(); // the layout, as the timer reveals it after a second
    net->click();
    QCoreApplication::processEvents();
    const PaintWatch picture_painted(picture);
    const std::int64_t pressed_ns = monotonic_ns();
    calculate->click();
    if (!wait_until_painted(picture_painted))
        return 1;
    const std::int64_t projection_ns = monotonic_ns() - pressed_ns;

    std::printf("splash_ns %lld\nprojection_ns %lld\nrss_bytes %lld\n",
                static_cast<long long>(splash_ns), static_cast<long long>(projection_ns),
                resident_bytes());
    return 0;
}

// --- The parent: spawning and timing ---------------------------------------------------------

struct Finished {
    bool ok = false;
    std::int64_t spawned_ns = 0; ///< monotonic time just before the spawn
    double wall_ms = 0;          ///< spawn to exit
    double cpu_ms = 0;           ///< the child's user and system time
    std::string output;          ///< its standard output
};

double milliseconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

Finished run(const std::vector<std::string>& args) {
    Finished f;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return f;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    f.spawned_ns = monotonic_ns();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return f;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            f.output.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    f.wall_ms = static_cast<double>(monotonic_ns() - f.spawned_ns) / 1e6;
    f.cpu_ms = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return f;
}

/// The value after `key ` in the probe's report; 0 when missing.
long long reported(const std::string& output, const std::string& key) {
    std::istringstream in(output);
    std::string k;
    long long v = 0;
    while (in >> k >> v)
        if (k == key)
            return v;
    return 0;
}

std::string self_path() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

#ifdef TAMSEL_RENDER_PATH
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

#ifdef TAMSEL_PEER_SCRIPT
constexpr const char* kPeerPython = "/usr/bin/python3"; // Debian's, with python3-matplotlib
constexpr int kPeerRuns = 3;                            // per repetition
constexpr double kTimesThePeer = 15;                    // the budget: this many times faster
#endif

// tamsel-render --hkl 1 1 1 --net --png out.png, against its peer in the same run: a short
// matplotlib program (bench/peer_wulff.py) that draws the same projection and net into a PNG of
// the same size, run kPeerRuns times before the iterations of every repetition. The budget is
// the peer's median wall-clock time over kTimesThePeer; peer_ms and peer_cpu_ms are its median
// times, times_peer_cpu the ratio of the processor times (which load on the machine stretches
// less than the wall clock).
void BM_RenderProcess(benchmark::State& state) {
    char folder[] = "/tmp/tamsel-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string png = std::string(folder) + "/out.png";
#ifdef TAMSEL_PEER_SCRIPT
    std::vector<double> peer_wall, peer_cpu;
    for (int i = 0; i < kPeerRuns; ++i) {
        const std::string peer_png = std::string(folder) + "/peer.png";
        const Finished f = run({kPeerPython, TAMSEL_PEER_SCRIPT, peer_png});
        if (!f.ok) {
            std::filesystem::remove_all(folder);
            state.SkipWithError("the matplotlib peer failed (is python3-matplotlib installed?)");
            return;
        }
        peer_wall.push_back(f.wall_ms);
        peer_cpu.push_back(f.cpu_ms);
    }
#endif
    std::vector<double> cpu;
    for (auto _ : state) {
        const Finished f = run({TAMSEL_RENDER_PATH, "--hkl", "1", "1", "1", "--net", "--png", png});
        if (!f.ok) {
            state.SkipWithError("tamsel-render failed");
            break;
        }
        state.SetIterationTime(f.wall_ms / 1e3);
        cpu.push_back(f.cpu_ms);
    }
    std::filesystem::remove_all(folder);
    state.counters["cpu_ms"] = median(cpu);
#ifdef TAMSEL_PEER_SCRIPT
    state.counters["peer_ms"] = median(peer_wall);
    state.counters["peer_cpu_ms"] = median(peer_cpu);
    if (median(cpu) > 0)
        state.counters["times_peer_cpu"] = median(peer_cpu) / median(cpu);
    state.counters["target_us"] = median(peer_wall) * 1e3 / kTimesThePeer;
#else
    state.counters["target_us"] = 100000;
#endif
}
BENCHMARK(BM_RenderProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

#ifdef TAMSEL_QT_FLOOR_PATH
constexpr double kTimesTheFloor = 1.15; // the budget: at most this many times the floor

// tamsel-render --hkl 1 1 1 --net --png out.png against the floor of any Qt process that paints
// and writes a PNG (bench/qt_floor.cpp: Qt started, a circle and a line of text on an image of
// the same size, Qt's PNG writer), the two run in turn so that both see the same minutes. The
// budget is the floor's median times kTimesTheFloor; floor_ms is that median.
void BM_RenderAgainstQtFloor(benchmark::State& state) {
    char folder[] = "/tmp/tamsel-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string png = std::string(folder) + "/out.png";
    const std::string floor_png = std::string(folder) + "/floor.png";
    std::vector<double> floor;
    for (auto _ : state) {
        const Finished base = run({TAMSEL_QT_FLOOR_PATH, floor_png});
        const Finished f = run({TAMSEL_RENDER_PATH, "--hkl", "1", "1", "1", "--net", "--png", png});
        if (!base.ok || !f.ok) {
            state.SkipWithError(base.ok ? "tamsel-render failed" : "the Qt floor failed");
            break;
        }
        state.SetIterationTime(f.wall_ms / 1e3);
        floor.push_back(base.wall_ms);
    }
    std::filesystem::remove_all(folder);
    state.counters["floor_ms"] = median(floor);
    state.counters["target_us"] = median(floor) * 1e3 * kTimesTheFloor;
}
BENCHMARK(BM_RenderAgainstQtFloor)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
#endif

// tamsel-render --hkl 1 1 1 --net --pdf out.pdf (or --svg out.svg, or either with --crop): the
// printed page as a vector file, the whole process.
void BM_RenderFigureProcess(benchmark::State& state, const char* option, const char* name,
                            bool crop) {
    char folder[] = "/tmp/tamsel-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string file = std::string(folder) + "/" + name;
    std::vector<std::string> args{
        TAMSEL_RENDER_PATH, "--hkl", "1", "1", "1", "--net", option, file};
    if (crop)
        args.emplace_back("--crop");
    double cpu_ms = 0;
    for (auto _ : state) {
        const Finished f = run(args);
        if (!f.ok) {
            state.SkipWithError("tamsel-render failed");
            break;
        }
        state.SetIterationTime(f.wall_ms / 1e3);
        cpu_ms += f.cpu_ms;
    }
    std::error_code error;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file, error));
    std::filesystem::remove_all(folder);
    state.counters["cpu_ms"] = benchmark::Counter(cpu_ms, benchmark::Counter::kAvgIterations);
    state.counters["target_us"] = 100000;
}
BENCHMARK_CAPTURE(BM_RenderFigureProcess, pdf, "--pdf", "out.pdf", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFigureProcess, svg, "--svg", "out.svg", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFigureProcess, svg_crop, "--svg", "out.svg", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

// From the spawn until the splash picture has been painted.
void BM_WindowSplash(benchmark::State& state) {
    const std::string self = self_path();
    double cpu_ms = 0;
    for (auto _ : state) {
        const Finished f = run({self, kWindowProbe});
        const long long splash_ns = reported(f.output, "splash_ns");
        if (!f.ok || splash_ns == 0) {
            state.SkipWithError("the window probe failed");
            break;
        }
        state.SetIterationTime(static_cast<double>(splash_ns - f.spawned_ns) / 1e9);
        cpu_ms += f.cpu_ms;
    }
    state.counters["probe_cpu_ms"] = benchmark::Counter(cpu_ms, benchmark::Counter::kAvgIterations);
    state.counters["target_us"] = 200000;
}
BENCHMARK(BM_WindowSplash)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Resident memory after a projection with the net (the time is 計算 until painted).
void BM_WindowMemoryAfterNetProjection(benchmark::State& state) {
    const std::string self = self_path();
    double rss_mb = 0;
    for (auto _ : state) {
        const Finished f = run({self, kWindowProbe});
        const long long rss = reported(f.output, "rss_bytes");
        if (!f.ok || rss == 0) {
            state.SkipWithError("the window probe failed");
            break;
        }
        state.SetIterationTime(static_cast<double>(reported(f.output, "projection_ns")) / 1e9);
        rss_mb += static_cast<double>(rss) / (1024.0 * 1024.0);
    }
    state.counters["rss_MB"] = benchmark::Counter(rss_mb, benchmark::Counter::kAvgIterations);
    state.counters["target_MB"] = 80;
}
BENCHMARK(BM_WindowMemoryAfterNetProjection)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kWindowProbe) == 0)
        return window_probe(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
