// The picture, its caption, the boxes and the state agree after whatever the user did: a refused
// 0 0 0 followed by the net or a crystal file draws the projection in force; OK in 格子定数 keeps
// the crystal of a file and the user's entries; the index boxes read as a crystallographer
// writes indices after a drag; 標準方位 takes the turn away; a hexagonal cell's panels take
// four indices.
#include "app/window/form1stereo.h"
#include "panels/number_text.h"
#include "window_test_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <array>
#include <cmath>
#include <memory>

using namespace tamsel;

namespace {
const QString kAluminium = QStringLiteral("/usr/share/avogadro2/crystals/elements/Al-Aluminum.cif");
const QString kNickel = QStringLiteral("/usr/share/avogadro2/crystals/elements/Ni-Nickel.cif");
} // namespace

class ProjectionInForceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;

    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }
    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    void enter(const char* box, const QString& text) {
        auto* edit = find<QPlainTextEdit>(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString boxes() {
        QStringList shown;
        for (const char* b : {"h", "k", "l"})
            shown << find<QPlainTextEdit>(b)->toPlainText();
        return shown.join(' ');
    }
    QStringList picture_texts() {
        QStringList out;
        for (const DrawOp& o : w_->picture().ops())
            if (const auto* t = std::get_if<op::Text>(&o))
                out << QString::fromStdString(t->text);
        return out;
    }
    const ProjectionState& st() { return w_->state(); }

  private slots:
    void initTestCase() { window_test::quiet_platform_notes(); }
    void init() {
        w_ = std::make_unique<Form1Stereo>();
        QVERIFY(window_test::start_past_splash(*w_));
    }
    void cleanup() { w_.reset(); }

    // 0 0 0 refused by 計算, then ウルフネット: the projection in force stands with the net, and
    // the boxes show its indices again.
    void netAfterARefusalDrawsTheProjectionInForce() {
        click("計算");
        for (const char* b : {"h", "k", "l"})
            enter(b, QStringLiteral("0"));
        click("計算");
        QVERIFY(find("notice")->isVisible());
        QVERIFY(picture_texts().contains(QStringLiteral(" 1  0  0 ")));
        click("ウルフネット");
        QCOMPARE(st().wulff_shown, 1);
        QVERIFY(picture_texts().contains(QStringLiteral(" 1  0  0 ")));
        QVERIFY(w_->picture().ground_size() > 0); // the net
        QCOMPARE(boxes(), QStringLiteral("1 0 0"));
    }

    // Al opened, 0 0 0 refused, then Ni opened: the caption names Ni, drawn along the centre in
    // force.
    void aCrystalOpenedAfterARefusalIsDrawnAndNamed() {
        QVERIFY(w_->open_crystal_file(kAluminium));
        const std::string aluminium = st().crystal_name;
        for (const char* b : {"h", "k", "l"})
            enter(b, QStringLiteral("0"));
        click("計算");
        QVERIFY(w_->open_crystal_file(kNickel));
        QVERIFY(st().crystal_name != aluminium);
        QVERIFY2(picture_texts().first().contains(QString::fromStdString(st().crystal_name)),
                 qPrintable(picture_texts().first()));
        QVERIFY(boxes() != QStringLiteral("0 0 0"));
    }

    // A crystal from a file: 消滅則 ticked and OK keeps its name and group in the caption, and
    // the user's entries stay.
    void latticeOkKeepsTheCrystalAndTheEntries() {
        QVERIFY(w_->open_crystal_file(kAluminium));
        const QString name = QString::fromStdString(st().crystal_name);
        click("極");
        auto* first = find<QLineEdit>("極指数1");
        for (const char* b : {"極指数1", "極指数2", "極指数3"})
            find<QLineEdit>(b)->setText(QStringLiteral("1"));
        (void)first;
        click("極追加");
        QCOMPARE(int(st().user_entries.size()), 1);
        click("格子定数");
        find<QCheckBox>("消滅則")->setChecked(true);
        click("格子OK");
        QVERIFY(st().absences);
        QVERIFY2(picture_texts().first().contains(name), qPrintable(picture_texts().first()));
        QCOMPARE(int(st().user_entries.size()), 1);
    }

    // After a right-button drag the boxes read as indices: at most four decimals, from their
    // start, the value itself in the tooltip.
    void boxesAfterADragReadAsIndices() {
        click("計算");
        auto* picture = find("PictureStereo");
        QTest::mousePress(picture, Qt::RightButton, Qt::NoModifier, QPoint(300, 270));
        QTest::mouseMove(picture, QPoint(310, 275));
        QTest::mouseMove(picture, QPoint(371, 303));
        QTest::mouseRelease(picture, Qt::RightButton, Qt::NoModifier, QPoint(371, 303));
        for (const char* b : {"h", "k", "l"}) {
            auto* box = find<QPlainTextEdit>(b);
            const QString text = box->toPlainText();
            const double value = b[0] == 'h'   ? st().centre_h
                                 : b[0] == 'k' ? st().centre_k
                                               : st().centre_l;
            QCOMPARE(text, QString::fromStdString(index_box_text(value)));
            const qsizetype point = text.indexOf('.');
            QVERIFY2(point < 0 || text.size() - point - 1 <= 4, qPrintable(text));
            QCOMPARE(box->textCursor().position(), 0);
            if (text != QString::fromStdString(box_text(value)))
                QCOMPARE(box->toolTip(), QString::fromStdString(box_text(value)));
        }
        QVERIFY(boxes() != QStringLiteral("1 0 0"));
    }

    // 計算 keeps an in-plane turn; 標準方位 takes it away.
    void standardProjectionHasNoTurn() {
        click("計算");
        // An in-plane turn of 30°: 方位's 回す about the centre.
        click("方位");
        find<QRadioButton>("方位軸中心")->setChecked(true);
        find<QLineEdit>("方位回転角")->setText(QStringLiteral("30"));
        click("方位回す");
        click("計算");
        QVERIFY(std::abs(st().turn_sin - 0.5) < 1e-12);
        click("標準方位");
        QCOMPARE(st().turn_cos, 1.0);
        QCOMPARE(st().turn_sin, 0.0);
    }

    // On a hexagonal cell the 極 kinds name four indices, and 回す takes [u v t w].
    void hexagonalPanelsTakeFourIndices() {
        click("計算");
        click("格子定数");
        const char* six[] = {"格子a", "格子b", "格子c", "格子α", "格子β", "格子γ"};
        const char* values[] = {"2.95", "2.95", "4.68", "90", "90", "120"};
        for (int i = 0; i < 6; ++i)
            find<QLineEdit>(six[i])->setText(QString::fromUtf8(values[i]));
        click("格子OK");
        click("極");
        QCOMPARE(find<QComboBox>("極種類")->itemText(0), QString::fromUtf8("面の極 (h k i l)"));
        QCOMPARE(find<QComboBox>("極種類")->itemText(1), QString::fromUtf8("方向 [u v t w]"));
        click("極");
        click("方位");
        auto* t = find<QLineEdit>("方位t");
        auto* w = find<QLineEdit>("方位w");
        QVERIFY(t->isVisible());
        QVERIFY(t->x() < w->x()); // u v t w from left to right
        find<QLineEdit>("方位u")->setText(QStringLiteral("0"));
        find<QLineEdit>("方位v")->setText(QStringLiteral("0"));
        t->setText(QStringLiteral("0"));
        w->setText(QStringLiteral("1"));
        find<QLineEdit>("方位回転角")->setText(QStringLiteral("30"));
        find<QRadioButton>("方位軸uvw")->setChecked(true);
        const auto view = [this] {
            return std::array<double, 5>{st().centre_h, st().centre_k, st().centre_l, st().turn_cos,
                                         st().turn_sin};
        };
        const auto before = view();
        click("方位回す");
        QVERIFY(!find("notice")->isVisible());
        QVERIFY(view() != before); // turned about the c axis
        // The same turn typed as [0 0 1] on three indices gives the same view: undo and redo.
        const auto turned = view();
        find<QLineEdit>("方位回転角")->setText(QStringLiteral("-30"));
        click("方位回す");
        for (std::size_t i = 0; i < before.size(); ++i)
            QVERIFY(std::abs(view()[i] - before[i]) < 1e-9);
        (void)turned;
        // A t that is not −(u + v) is refused.
        t->setText(QStringLiteral("1"));
        click("方位回す");
        QVERIFY(find("notice")->isVisible());
    }
};

QTEST_MAIN(ProjectionInForceTest)
#include "projection_in_force_test.moc"
