// The scroll bars of the layout, driven with real mouse clicks: a bar whose Min exceeds its
// Max has its Min at the top and its upper arrow raises the position; every arrow or trough
// click moves it by 1; a thumb drag is reported once, when the thumb is released.
#include "app/widgets/scroll_bar.h"
#include "scroll_bar_parts.h"

#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>

using tamsel::RangeScrollBar;

namespace {

QPoint centre_of(const RangeScrollBar& bar, QStyle::SubControl part) {
    return scroll_bar_part(bar, part).center();
}

void click(RangeScrollBar& bar, QStyle::SubControl part) {
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, centre_of(bar, part));
}

} // namespace

class ScrollBarTest : public QObject {
    Q_OBJECT

  private slots:
    // A spin bar of the layout: 1000 at the top end, −1000 at the bottom, start 0.
    void upperArrowRaisesAReversedBar() {
        QWidget host;
        auto* bar = new RangeScrollBar(Qt::Vertical, 1000, -1000, &host);
        bar->setGeometry(0, 0, 25, 120);
        host.show();
        QCOMPARE(bar->position(), 0);
        QSignalSpy changes(bar, &RangeScrollBar::changed);

        click(*bar, QStyle::SC_ScrollBarSubLine); // the upper arrow
        QCOMPARE(bar->position(), 1);
        click(*bar, QStyle::SC_ScrollBarSubLine);
        QCOMPARE(bar->position(), 2);
        click(*bar, QStyle::SC_ScrollBarAddLine); // the lower arrow
        QCOMPARE(bar->position(), 1);
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes.at(0).at(0).toInt(), 1);
        QCOMPARE(changes.at(2).at(0).toInt(), 1);

        // A click in the trough above the thumb is one step towards the top end, too.
        click(*bar, QStyle::SC_ScrollBarSubPage);
        QCOMPARE(bar->position(), 2);

        // The top end is the Min: a further click on the upper arrow moves nothing.
        bar->set_position(1000);
        changes.clear();
        click(*bar, QStyle::SC_ScrollBarSubLine);
        QCOMPARE(bar->position(), 1000);
        QCOMPARE(changes.size(), 0);
        bar->set_position(5000);
        QCOMPARE(bar->position(), 1000);
        bar->set_position(-5000);
        QCOMPARE(bar->position(), -1000);
    }

    // The printer panel's bars run the ordinary way: 0 at the left (top) end.
    void ordinaryBarsRunFromMinToMax() {
        QWidget host;
        auto* across = new RangeScrollBar(Qt::Horizontal, 0, 10000, &host);
        across->setGeometry(0, 0, 185, 17);
        auto* down = new RangeScrollBar(Qt::Vertical, 0, 30000, &host);
        down->setGeometry(0, 30, 25, 105);
        host.show();
        across->set_position(5700);
        down->set_position(7000);

        click(*across, QStyle::SC_ScrollBarAddLine); // the right arrow
        QCOMPARE(across->position(), 5701);
        click(*down, QStyle::SC_ScrollBarSubLine); // the upper arrow
        QCOMPARE(down->position(), 6999);
        click(*down, QStyle::SC_ScrollBarAddPage); // the trough below the thumb
        QCOMPARE(down->position(), 7000);
    }

    // Dragging the thumb a long way is reported once, on release.
    void aThumbDragIsOneChange() {
        QWidget host;
        auto* bar = new RangeScrollBar(Qt::Vertical, 1000, -1000, &host);
        bar->setGeometry(0, 0, 25, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy changes(bar, &RangeScrollBar::changed);

        const QPoint thumb = centre_of(*bar, QStyle::SC_ScrollBarSlider);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
        for (int dy = 5; dy <= 60; dy += 5)
            QTest::mouseMove(bar, thumb - QPoint(0, dy));
        QCOMPARE(changes.size(), 0); // nothing while the thumb is held
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb - QPoint(0, 60));

        QCOMPARE(changes.size(), 1);
        QVERIFY2(bar->position() > 100, qPrintable(QString::number(bar->position())));
    }
};

QTEST_MAIN(ScrollBarTest)
#include "scroll_bar_test.moc"
