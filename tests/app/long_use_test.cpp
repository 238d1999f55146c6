// A long session at the real window: 10 000 presses of the arrow buttons and 10 000 presses of
// 計算. Memory stays flat: the picture's display list holds one picture at a time (never the
// drawings of earlier cycles), the window owns the same Qt objects at the end as at the start,
// and the resident memory of the process grows by no more than a generous bound.
#include "app/window/form1stereo.h"
#include "window_test_helpers.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <variant>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's own memory would otherwise count as the program's: the freed memory it
// holds back to catch a use after free (256 MB by default), and the allocation stacks it keeps
// for its reports, which grow by about 1 kB per cycle here (the same session without the
// sanitizer stays flat to the page). A small quarantine and no allocation stacks keep the
// measure about the program.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=8:malloc_context_size=0";
}
#endif

using namespace tamsel;

namespace {

constexpr int kPresses = 10000;
/// Growth of the resident memory allowed over the whole session. One picture left behind per
/// cycle would be about 20 kB, some 400 MB over the session; one Qt object per press a few MB,
/// which the object counts catch.
constexpr long kAllowedGrowthKb = 32 * 1024;

long resident_kb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// The primitive circles on the picture: one per drawn projection.
int primitive_circles(const DisplayList& picture, double map_d) {
    int n = 0;
    for (const DrawOp& op : picture.ops())
        if (const auto* c = std::get_if<op::Circle>(&op))
            n += c->x == 4500 && c->y == 4050 && c->r == static_cast<float>(200 * map_d);
    return n;
}

} // namespace

class LongUseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;

    QPushButton* button(const char* name) {
        auto* b = w_->findChild<QPushButton*>(QString::fromUtf8(name));
        if (!b)
            qFatal("no button %s", name);
        return b;
    }

    struct Counts {
        qsizetype children, widgets, top_levels;
        bool operator==(const Counts&) const = default;
    };
    Counts counts() {
        return {w_->findChildren<QObject*>().size(), QApplication::allWidgets().size(),
                QApplication::topLevelWidgets().size()};
    }

  private slots:
    void initTestCase() { window_test::quiet_platform_notes(); }

    void tenThousandArrowsAndRecalculations() {
        w_ = std::make_unique<Form1Stereo>();
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->on_splash_timer();
        const DisplayList& picture = w_->picture();
        const double map_d = w_->state().map_diameter;
        QPushButton* const arrows[] = {button("左回転"), button("上回転"), button("右回転"),
                                       button("下回転"), button("左回転")};
        QPushButton* const calculate = button("計算");

        // Warm up: the first cycles, paints and notices allocate what stays for the session.
        QTest::mouseClick(calculate, Qt::LeftButton);
        for (int i = 0; i < 200; ++i) {
            QTest::mouseClick(arrows[i % 5], Qt::LeftButton);
            QTest::mouseClick(calculate, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        const Counts objects_before = counts();
        const long rss_before = resident_kb();
        const unsigned long revision_before = picture.revision();

        for (int i = 0; i < kPresses; ++i) {
            QTest::mouseClick(arrows[i % 5], Qt::LeftButton);
            if (primitive_circles(picture, map_d) != 1)
                QFAIL(qPrintable(QStringLiteral("after arrow press %1 the picture holds %2 "
                                                "projections")
                                     .arg(i + 1)
                                     .arg(primitive_circles(picture, map_d))));
            if (i % 16 == 0)
                QCoreApplication::processEvents(); // the picture is painted now and then
        }
        QVERIFY(picture.revision() > revision_before + kPresses); // every press redrew

        // The same direction over and over: the same picture, call for call.
        QTest::mouseClick(calculate, Qt::LeftButton);
        const std::size_t one_picture = picture.ops().size();
        for (int i = 0; i < kPresses; ++i) {
            QTest::mouseClick(calculate, Qt::LeftButton);
            if (picture.ops().size() != one_picture || primitive_circles(picture, map_d) != 1)
                QFAIL(qPrintable(QStringLiteral("after 計算 %1 the picture holds %2 calls, not %3")
                                     .arg(i + 1)
                                     .arg(picture.ops().size())
                                     .arg(one_picture)));
            if (i % 16 == 0)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();

        const long rss_after = resident_kb();
        std::fprintf(stderr, "resident memory: %ld kB before, %ld kB after %d arrows and %d 計算\n",
                     rss_before, rss_after, kPresses, kPresses);
        const Counts objects_after = counts();
        QVERIFY2(objects_after == objects_before,
                 qPrintable(QStringLiteral("Qt objects of the window %1 → %2, widgets %3 → %4, "
                                           "windows %5 → %6")
                                .arg(objects_before.children)
                                .arg(objects_after.children)
                                .arg(objects_before.widgets)
                                .arg(objects_after.widgets)
                                .arg(objects_before.top_levels)
                                .arg(objects_after.top_levels)));
        QVERIFY2(rss_after - rss_before <= kAllowedGrowthKb,
                 qPrintable(
                     QStringLiteral("resident memory grew by %1 kB").arg(rss_after - rss_before)));
        QCOMPARE(w_->window_drawing().ops().size(), std::size_t(0));
        w_.reset();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LongUseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "long_use_test.moc"
