// 投影法 in the real window: 等積 chosen from the list redraws the standing projection at once
// with the poles at their equal-area places, names the projection in the picture's corner and
// on the printed page, and ステレオ gives the start-up picture back call for call and pixel for
// pixel; the pointer readout reads the equal-area picture through its inverse.
#include "app/widgets/picture_box.h"
#include "app/window/form1stereo.h"
#include "app/window/print_job.h"
#include "print_test_pdf.h"
#include "render/output_mapping.h"
#include "window_test_helpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <numbers>
#include <variant>

using namespace tamsel;

namespace {

constexpr double kDegree = std::numbers::pi / 180;

/// Where a direction at `degrees` from the centre lies on the equal-area projection (projection
/// units, the primitive circle at 100).
double equal_area_radius(double degrees) {
    return 100 * std::sqrt(2.0) * std::sin(degrees * kDegree / 2);
}

/// The angle of a pole from the centre, as the readout writes it: "中心から 26.57°".
double angle_from_centre(const QString& readout) {
    static const QRegularExpression re(QString::fromUtf8("中心から ([-\\d.]+)°"));
    const auto m = re.match(readout);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

} // namespace

class ProjectionChoiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Stereo> w_;

    template <class T = QWidget> T* find(const char* name) {
        return window_test::control<T>(w_.get(), name);
    }
    PictureBox* picture() { return find<PictureBox>("PictureStereo"); }
    QString readout() { return find<QLabel>("readout")->text(); }

    void reveal_and_project() {
        w_->on_splash_timer();
        QTest::mouseClick(find<QPushButton>("計算"), Qt::LeftButton);
    }

    /// Chooses `item` of 投影法 as a user does: a click opens the list, a click on the item
    /// takes it.
    void choose(const char* item) {
        auto* list = find<QComboBox>("投影法");
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        const int row = list->findText(QString::fromUtf8(item));
        QVERIFY(row >= 0);
        const QRect place = view->visualRect(view->model()->index(row, 0));
        QTest::mouseMove(view->viewport(), place.center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(list->currentText(), QString::fromUtf8(item));
    }

    int pole_row(int h, int k, int l) { return window_test::pole_row(w_->state(), h, k, l); }
    /// A pole's place in the picture in twips.
    QPointF pole_twips(int h, int k, int l) {
        const ProjectionState& st = w_->state();
        const int i = pole_row(h, k, l);
        const auto [x, y] = picture_twips(st, st.pole_x[i], st.pole_y[i]);
        return {x, y};
    }
    QPoint pole_pixel(int h, int k, int l) { return window_test::pole_pixel(w_->state(), h, k, l); }

    /// The first text written on the picture.
    QString first_text() {
        for (const DrawOp& op : w_->picture().ops())
            if (const auto* text = std::get_if<op::Text>(&op))
                return QString::fromStdString(text->text);
        return {};
    }

    /// The printed page's words, through a PDF of it.
    QString page_words(const QTemporaryDir& dir) {
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        if (!print_to_pdf_file(w_->state(), pdf).ok)
            return {};
        return print_test::pdf_words(pdf);
    }

  private slots:
    void initTestCase() { window_test::quiet_platform_notes(); }
    void init() {
        w_ = std::make_unique<Form1Stereo>();
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        QTest::mouseMove(w_.get(), QPoint(2, 2));
    }
    void cleanup() { w_.reset(); }

    void equalAreaAppliesAtOnceAndStereographicGivesTheStartUpBack() {
        reveal_and_project();
        QCoreApplication::processEvents();
        const std::vector<DrawOp> start_up = w_->picture().ops();
        const QImage start_up_image = picture()->grab().toImage();
        QCOMPARE(find<QComboBox>("投影法")->currentText(), QString::fromUtf8("ステレオ"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const bool poppler = print_test::have_poppler();
        if (poppler)
            QVERIFY(page_words(dir).contains(
                QStringLiteral("Tamsel Standard Stereographic Projection Ver. 2.0")));

        // 等積: drawn again at once, without 計算.
        const unsigned long revision = w_->picture().revision();
        choose("等積");
        QCOMPARE(w_->state().projection, ProjectionKind::EqualArea);
        QVERIFY(w_->picture().revision() != revision);
        QCOMPARE(w_->state().projection_stands, true);

        // (1 1 1) lies 54.7356° from (1 0 0): 65.01 of the primitive circle's 100 units, that
        // is 2600.5 twips from the centre of the picture at Map径 20; its mark is drawn there
        // and seen there.
        const ProjectionState& st = w_->state();
        const int i111 = pole_row(1, 1, 1);
        const double r111 = std::hypot(st.pole_x[i111], st.pole_y[i111]);
        QVERIFY(std::abs(r111 - 65.0115) < 1e-4);
        QVERIFY(std::abs(r111 - equal_area_radius(std::acos(1 / std::sqrt(3.0)) / kDegree)) < 1e-9);
        const QPointF at = pole_twips(1, 1, 1);
        QVERIFY(std::abs(std::hypot(at.x() - 4500, at.y() - 4050) - 2600.46) < 0.01);
        bool marked = false;
        for (const DrawOp& op : w_->picture().ops())
            if (const auto* c = std::get_if<op::Circle>(&op))
                marked |= std::hypot(c->x - at.x(), c->y - at.y()) < 1e-6 && c->r < 100;
        QVERIFY(marked);
        // (1 1 0) at 45°: 54.12 units, against 41.42 on the stereographic projection.
        const int i110 = pole_row(1, 1, 0);
        QVERIFY(std::abs(std::hypot(st.pole_x[i110], st.pole_y[i110]) - 54.1196) < 1e-4);
        QCoreApplication::processEvents();
        const QImage equal_area_image = picture()->grab().toImage();
        QVERIFY(equal_area_image != start_up_image);
        const double scale = equal_area_image.width() / double(picture()->width());
        QVERIFY(print_test::dark_near(equal_area_image, at.x() / kTwipsPerPixel * scale,
                                      at.y() / kTwipsPerPixel * scale, 2));

        // The projection is named in the picture's top-left corner and in the page's title.
        QCOMPARE(first_text(), QString::fromUtf8(" 等積投影"));
        for (const DrawOp& op : w_->picture().ops())
            if (const auto* text = std::get_if<op::Text>(&op)) {
                QVERIFY(text->x < 600 && text->y < 600);
                break;
            }
        if (poppler) {
            const QString words = page_words(dir);
            QVERIFY(
                words.contains(QStringLiteral("Tamsel Standard Equal-Area Projection Ver. 2.0")));
            QVERIFY(!words.contains(QStringLiteral("Stereographic")));
        }

        // ステレオ: the start-up picture again, call for call and pixel for pixel.
        choose("ステレオ");
        QCOMPARE(w_->state().projection, ProjectionKind::Stereographic);
        QVERIFY(w_->picture().ops() == start_up);
        QCoreApplication::processEvents();
        QVERIFY(picture()->grab().toImage() == start_up_image);
        if (poppler)
            QVERIFY(page_words(dir).contains(
                QStringLiteral("Tamsel Standard Stereographic Projection Ver. 2.0")));
    }

    // Before any projection the choice is kept and the first 計算 draws with it.
    void theChoiceBeforeTheFirstProjectionIsKept() {
        w_->on_splash_timer();
        choose("等積");
        // Nothing stands and the net is off: nothing is drawn.
        for (const DrawOp& op : w_->picture().ops())
            QVERIFY(std::holds_alternative<op::Clear>(op));
        QTest::mouseClick(find<QPushButton>("計算"), Qt::LeftButton);
        QCOMPARE(first_text(), QString::fromUtf8(" 等積投影"));
        const int i = pole_row(1, 1, 1);
        QVERIFY(std::abs(std::hypot(w_->state().pole_x[i], w_->state().pole_y[i]) - 65.0115) <
                1e-4);
    }

    // The readout reads the equal-area picture through its inverse: at a pole's place it names
    // that pole and its angle from the centre.
    void theReadoutReadsTheEqualAreaPicture() {
        reveal_and_project();
        choose("等積");
        // A labelled pole: the pointer within two pixels of its mark reads the pole itself.
        QTest::mouseMove(picture(), pole_pixel(1, 1, 1));
        QCOMPARE(readout(), QString::fromUtf8("面 (1 1 1)  中心から 54.74°\n最近接 (1 1 1) 0.00°"));
        QTest::mouseMove(picture(), pole_pixel(1, 1, 0));
        QVERIFY(readout().startsWith(QString::fromUtf8("面 (1 1 0)  中心から 45.00°")));

        // (2 1 0) has no mark: the pointer's pixel is read through the inverse as the plane
        // (1 ½ 0), 26.57° from the centre, at 32.49 units (read as a stereographic point it
        // would be 35.99°).
        QTest::mouseMove(picture(), pole_pixel(2, 1, 0));
        const QString text = readout();
        static const QRegularExpression plane(QString::fromUtf8("^面 \\((\\S+) (\\S+) (\\S+)\\)"));
        const auto m = plane.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        QCOMPARE(m.captured(1), QStringLiteral("1"));
        QVERIFY2(std::abs(m.captured(2).toDouble() - 0.5) <= 0.02, qPrintable(text));
        QCOMPARE(m.captured(3), QStringLiteral("0"));
        const double angle = angle_from_centre(text);
        QVERIFY2(std::abs(angle - std::atan(0.5) / kDegree) < 0.3, qPrintable(text));

        // Outside the primitive circle nothing is read, on the equal-area projection as on
        // the stereographic one.
        QTest::mouseMove(picture(), QPoint(300 + 270, 270));
        QVERIFY(readout().isEmpty());
    }
};

QTEST_MAIN(ProjectionChoiceTest)
#include "projection_choice_test.moc"
