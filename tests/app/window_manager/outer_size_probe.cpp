// The outer sizes of the splash and of the window on a real X server, as the X server and the
// window manager (if one runs) report them: the client window's size from the server plus the
// frame the manager announces in _NET_FRAME_EXTENTS. Run by window_manager_sizes.sh on Xvfb,
// once without a window manager and once under openbox (TAMSEL_EXPECT_WM=1).
#include "app/window/form1stereo.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace tamsel;

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

struct Outer {
    QSize client;
    QMargins frame; ///< as the window manager announces it; none without a manager
    bool framed = false;
    QSize size() const { return client.grownBy(frame); }
};

Outer outer_of(WId window) {
    const QString id = QStringLiteral("0x%1").arg(window, 0, 16);
    Outer o;
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const auto w = QRegularExpression(QStringLiteral("Width: (\\d+)")).match(info);
    const auto h = QRegularExpression(QStringLiteral("Height: (\\d+)")).match(info);
    if (w.hasMatch() && h.hasMatch())
        o.client = QSize(w.captured(1).toInt(), h.captured(1).toInt());
    const QString extents = run(QStringLiteral("xprop"),
                                {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const auto e =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (e.hasMatch()) {
        o.framed = true;
        o.frame = QMargins(e.captured(1).toInt(), e.captured(3).toInt(), e.captured(2).toInt(),
                           e.captured(4).toInt());
    }
    return o;
}

QString describe(const Outer& o) {
    return QStringLiteral("client %1×%2, frame l%3 t%4 r%5 b%6%7")
        .arg(o.client.width())
        .arg(o.client.height())
        .arg(o.frame.left())
        .arg(o.frame.top())
        .arg(o.frame.right())
        .arg(o.frame.bottom())
        .arg(o.framed ? QString() : QStringLiteral(" (no frame announced)"));
}

} // namespace

class OuterSizeProbe : public QObject {
    Q_OBJECT

    /// Waits until the outer size is `expected` (with a frame announced when a window manager
    /// runs) and says what it was last when it never gets there.
    bool wait_for_outer(QWidget& window, QSize expected) {
        const bool managed = qEnvironmentVariableIntValue("TAMSEL_EXPECT_WM") == 1;
        Outer o;
        for (int i = 0; i < 200; ++i) {
            o = outer_of(window.winId());
            if (o.size() == expected && o.framed == managed && (!managed || !o.frame.isNull()))
                break;
            QTest::qWait(50);
        }
        // A moment later it is still so: nothing sizes the window once more.
        QTest::qWait(300);
        o = outer_of(window.winId());
        qInfo("outer %d×%d: %s", o.size().width(), o.size().height(), qPrintable(describe(o)));
        return o.size() == expected && o.framed == managed;
    }

  private slots:
    void splashThenWindow() {
        Form1Stereo w;
        // The splash stays until the test ends it.
        auto* timer = w.findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer);
        timer->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(wait_for_outer(w, QSize(553, 289)));
        w.on_splash_timer();
        QVERIFY(wait_for_outer(w, QSize(685, 708)));
    }
};

QTEST_MAIN(OuterSizeProbe)
#include "outer_size_probe.moc"
