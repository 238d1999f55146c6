// Runs tamsel-render as a process, the way a user scripting figures does.
#include "../app/print_test_pdf.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <map>
#include <numbers>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct RunResult {
    int exit_code = -1;
    QByteArray out, err;
};

RunResult render(const QStringList& args, QProcess&& p = QProcess()) {
    p.start(QStringLiteral(TAMSEL_RENDER_PATH), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

QJsonObject report(const QStringList& args) {
    const RunResult r = render(args + QStringList{"--json", "-"});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(r.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

int count_drawn(const QJsonArray& table) {
    int n = 0;
    for (const auto& e : table)
        n += e.toObject()["drawn"].toBool() ? 1 : 0;
    return n;
}

TEST(TamselRender, JsonOfTheStandardProjections) {
    struct Case {
        QStringList hkl;
        int stored, drawn;
    };
    for (const Case& c : {Case{{"1", "0", "0"}, 57, 17}, Case{{"1", "1", "1"}, 55, 16},
                          Case{{"1", "2", "3"}, 52, 14}}) {
        SCOPED_TRACE(c.hkl.join(' ').toStdString());
        const QJsonObject o = report(QStringList{"--hkl"} + c.hkl);
        EXPECT_EQ(o["poles"].toArray().size(), c.stored);
        EXPECT_EQ(count_drawn(o["poles"].toArray()), c.drawn);
        EXPECT_EQ(o["MapD"].toDouble(), 20);
        // The primitive circle and the centre mark close the drawing.
        const QJsonArray display = o["display"].toArray();
        ASSERT_GE(display.size(), 2);
        const QJsonObject primitive = display[display.size() - 2].toObject();
        const QJsonObject mark = display[display.size() - 1].toObject();
        EXPECT_EQ(primitive["op"].toString(), "circle");
        EXPECT_EQ(primitive["x"].toDouble(), 4500);
        EXPECT_EQ(primitive["y"].toDouble(), 4050);
        EXPECT_EQ(primitive["r"].toDouble(), 4000);
        EXPECT_EQ(mark["r"].toDouble(), 30);
    }
}

TEST(TamselRender, ZonesOfDirection100) {
    const QJsonObject o = report({"--hkl", "1", "0", "0"});
    const QJsonArray zones = o["zones"].toArray();
    ASSERT_EQ(zones.size(), 17);
    int diameters = 0, arcs = 0, skipped = 0, centre = 0;
    for (const auto& z : zones) {
        const QJsonObject zone = z.toObject();
        const QString form = zone["form"].toString();
        diameters += form == "diameter";
        skipped += form == "skipped";
        centre += form == "centre";
        if (form == "arc") {
            ++arcs;
            // 141.42 projection units: 5657 twips on the picture box at map_diameter 20.
            EXPECT_NEAR(zone["radius"].toDouble(), 100 * std::sqrt(2.0), 1e-9);
        }
    }
    EXPECT_EQ(diameters, 8);
    EXPECT_EQ(arcs, 4);
    EXPECT_EQ(skipped, 4);
    EXPECT_EQ(centre, 1);
}

TEST(TamselRender, TurnMovesTheRightHandPoleToTheTop) {
    auto pole = [](const QJsonObject& o, int h, int k, int l) {
        for (const auto& e : o["poles"].toArray()) {
            const QJsonObject p = e.toObject();
            if (p["h"].toInt() == h && p["k"].toInt() == k && p["l"].toInt() == l)
                return p;
        }
        return QJsonObject{};
    };
    const QJsonObject plain = report({"--hkl", "1", "0", "0"});
    const QJsonObject turned = report({"--hkl", "1", "0", "0", "--turn", "90"});
    // (1 0 1) lies right of the centre; a quarter turn counterclockwise puts it above.
    EXPECT_NEAR(pole(plain, 1, 0, 1)["x"].toDouble(), 41.421356, 1e-5);
    EXPECT_NEAR(pole(plain, 1, 0, 1)["y"].toDouble(), 0, 1e-9);
    EXPECT_NEAR(pole(turned, 1, 0, 1)["x"].toDouble(), 0, 1e-9);
    EXPECT_NEAR(pole(turned, 1, 0, 1)["y"].toDouble(), 41.421356, 1e-5);
    EXPECT_NEAR(turned["Coss"].toDouble(), 0, 1e-15);
    EXPECT_EQ(turned["Sins"].toDouble(), 1);
}

// The numbers of two display lists, call by call, within `tolerance` twips.
void expect_same_display(const QJsonArray& a, const QJsonArray& b, double tolerance) {
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QJsonObject x = a[i].toObject(), y = b[i].toObject();
        ASSERT_EQ(x.keys(), y.keys()) << "call " << i;
        for (const QString& key : x.keys()) {
            if (x[key].isDouble())
                ASSERT_NEAR(x[key].toDouble(), y[key].toDouble(), tolerance)
                    << "call " << i << " " << key.toStdString();
            else
                ASSERT_EQ(x[key], y[key]) << "call " << i << " " << key.toStdString();
        }
    }
}

TEST(TamselRender, EulerAnglesDrawTheSameViewAsIndicesAndTurn) {
    struct Case {
        QStringList euler, indices;
        double tolerance; // twips
    } cases[] = {
        // Exactly: (0, 0, 0) is 0 0 1 with no turn.
        {{"--euler", "0", "0", "0"}, {"--hkl", "0", "0", "1"}, 0},
        {{"--euler", "0", "45", "0"}, {"--hkl", "0", "1", "1", "--turn", "-90"}, 1e-9},
        {{"--euler", "90", "90", "45", "--net"}, {"--hkl", "1", "1", "0", "--net"}, 1e-9},
        // --rotate about the direction at the centre is the in-plane turn.
        {{"--hkl", "1", "2", "3", "--rotate", "1", "2", "3", "30"},
         {"--hkl", "1", "2", "3", "--turn", "30"},
         1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.euler.join(' ') + " / " + c.indices.join(' ')).toStdString());
        const QJsonObject by_euler = report(c.euler);
        const QJsonObject by_indices = report(c.indices);
        expect_same_display(by_euler["display"].toArray(), by_indices["display"].toArray(),
                            c.tolerance);
        // Both report the same orientation.
        const QJsonArray ga = by_euler["orientation"].toObject()["matrix"].toArray();
        const QJsonArray gb = by_indices["orientation"].toObject()["matrix"].toArray();
        ASSERT_EQ(ga.size(), 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(ga[i].toArray()[j].toDouble(), gb[i].toArray()[j].toDouble(), 1e-14);
    }
}

TEST(TamselRender, EulerWithIndicesOrTurnIsRefused) {
    for (const QStringList& args : {QStringList{"--euler", "1", "2", "3", "--hkl", "1", "1", "1"},
                                    QStringList{"--turn", "10", "--euler", "1", "2", "3"}}) {
        const RunResult r = render(args + QStringList{"--json", "-"});
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(TamselRender, OrientationReadsBackTheAngles) {
    const QJsonObject o = report({"--euler", "30", "54.7356", "45"});
    const QJsonObject orientation = o["orientation"].toObject();
    const QJsonArray euler = orientation["euler"].toArray();
    ASSERT_EQ(euler.size(), 3);
    EXPECT_NEAR(euler[0].toDouble(), 30, 1e-9);
    EXPECT_NEAR(euler[1].toDouble(), 54.7356, 1e-9);
    EXPECT_NEAR(euler[2].toDouble(), 45, 1e-9);
    // (1 1 1) at the centre: g's third column, and the indices.
    const QJsonArray g = orientation["matrix"].toArray();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(g[i].toArray()[2].toDouble(), 1 / std::sqrt(3.0), 1e-6);
        EXPECT_NEAR(o["hkl"].toArray()[i].toDouble(), 1, 1e-6);
    }
    // The start-up view: [1 0 0] at the centre, [0 0 1] right.
    const QJsonObject start = report({});
    const QJsonArray e0 = start["orientation"].toObject()["euler"].toArray();
    EXPECT_NEAR(e0[0].toDouble(), 90, 1e-12);
    EXPECT_NEAR(e0[1].toDouble(), 90, 1e-12);
    EXPECT_NEAR(e0[2].toDouble(), 90, 1e-12);
}

TEST(TamselRender, PngIsThePictureBox) {
    QTemporaryDir dir;
    const QString png = dir.filePath("out.png");
    const RunResult r = render({"--hkl", "1", "1", "1", "--net", "--png", png});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(617, 553));
    // The primitive circle passes 4000 twips (266.7 px) right of the centre (300, 270).
    const QColor on = image.pixelColor(300 + 266, 270);
    const QColor off = image.pixelColor(300 + 285, 270);
    EXPECT_LT(on.lightness(), 160);
    EXPECT_EQ(off, QColor(Qt::white));

    const RunResult big = render({"--hkl", "1", "0", "0", "--png", png, "--scale", "2"});
    ASSERT_EQ(big.exit_code, 0);
    EXPECT_EQ(QImage(png).size(), QSize(1234, 1106));
}

// Titanium with the basal plane at the centre: six {1 0 -1 0} poles 60° apart on the
// primitive circle, labelled in four indices, and the crystal recorded in the report.
TEST(TamselRender, HexagonalLatticeWithFourIndices) {
    const QStringList titanium{"--lattice", "2.95",  "2.95", "4.68", "90", "90",
                               "120",       "--hkl", "0",    "0",    "1"};
    const QJsonObject o = report(titanium);
    const QJsonObject lattice = o["lattice"].toObject();
    EXPECT_EQ(lattice["a"].toDouble(), 2.95);
    EXPECT_EQ(lattice["b"].toDouble(), 2.95);
    EXPECT_EQ(lattice["c"].toDouble(), 4.68);
    EXPECT_EQ(lattice["alpha"].toDouble(), 90);
    EXPECT_EQ(lattice["beta"].toDouble(), 90);
    EXPECT_EQ(lattice["gamma"].toDouble(), 120);

    std::vector<double> prism_angles;
    for (const auto& e : o["poles"].toArray()) {
        const QJsonObject p = e.toObject();
        const QJsonArray hkil = p["hkil"].toArray();
        ASSERT_EQ(hkil.size(), 4);
        EXPECT_EQ(hkil[0].toInt(), p["h"].toInt());
        EXPECT_EQ(hkil[1].toInt(), p["k"].toInt());
        EXPECT_EQ(hkil[2].toInt(), -(p["h"].toInt() + p["k"].toInt()));
        EXPECT_EQ(hkil[3].toInt(), p["l"].toInt());
        // {1 0 -1 0}: the first-order prism planes, a permutation of ±(1, 0, −1) and l = 0.
        const int h = p["h"].toInt(), k = p["k"].toInt(), i = hkil[2].toInt();
        if (p["l"].toInt() == 0 && std::abs(h) + std::abs(k) + std::abs(i) == 2 &&
            (h == 0 || k == 0 || i == 0)) {
            const double x = p["x"].toDouble(), y = p["y"].toDouble();
            EXPECT_NEAR(std::hypot(x, y), 100, 1e-9);
            prism_angles.push_back(std::atan2(y, x) * 180 / M_PI);
        }
    }
    ASSERT_EQ(prism_angles.size(), 6u);
    std::sort(prism_angles.begin(), prism_angles.end());
    for (std::size_t i = 1; i < prism_angles.size(); ++i)
        EXPECT_NEAR(prism_angles[i] - prism_angles[i - 1], 60, 1e-9);
    for (const auto& e : o["axes"].toArray())
        EXPECT_EQ(e.toObject()["uvtw"].toArray().size(), 4);

    bool four_index_label = false, caption = false;
    for (const auto& e : o["display"].toArray()) {
        const QString text = e.toObject()["text"].toString();
        four_index_label |= text == QStringLiteral(" 1  0 -1  0 ");
        caption |= text.contains(QStringLiteral("a 2.95  b 2.95  c 4.68"));
    }
    EXPECT_TRUE(four_index_label);
    EXPECT_TRUE(caption);

    // The cube leaves the report as it was: no lattice, no four indices.
    const QJsonObject cube = report({"--hkl", "0", "0", "1"});
    EXPECT_FALSE(cube.contains("lattice"));
    EXPECT_FALSE(cube["poles"].toArray()[0].toObject().contains("hkil"));

    QTemporaryDir dir;
    const QString png = dir.filePath("ti.png");
    const RunResult r = render(titanium + QStringList{"--png", png});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_FALSE(QImage(png).isNull());
}

/// Each set of arguments is refused with one line and exit code 2, and neither the JSON nor the
/// PNG asked for is written.
void expect_refused_writing_nothing(const QList<QStringList>& bad) {
    QTemporaryDir dir;
    const QString json = dir.filePath("r.json");
    const QString png = dir.filePath("r.png");
    for (const QStringList& args : bad) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const RunResult r = render(QStringList{"--json", json, "--png", png} + args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(json));
        EXPECT_FALSE(QFile::exists(png));
    }
}

TEST(TamselRender, ImpossibleLatticeWritesNothingAndExitsWith2) {
    expect_refused_writing_nothing({
        {"--lattice", "1", "1", "1", "120", "120", "120"},
        {"--lattice", "1", "-1", "1", "90", "90", "90"},
        {"--lattice", "1", "1", "1", "90", "90", "inf"},
        {"--lattice", "1", "1"},
    });
}

TEST(TamselRender, BadInputWritesNothingAndExitsWith2) {
    QTemporaryDir dir;
    const QString json = dir.filePath("r.json");
    const QString png = dir.filePath("r.png");
    const QList<QStringList> bad = {
        {"--hkl", "0", "0", "0"}, {"--hkl", "a", "b", "c"},
        {"--mapd", "0"},          {"--mapd", "1e-101"},
        {"--thin-color", "99"},   {"--json", dir.filePath("no/such/folder/x.json")},
        {"--json", dir.path()},
    };
    for (const QStringList& args : bad) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // The option under test comes last, so that it wins over the defaults given first.
        const RunResult r = render(QStringList{"--json", json, "--png", png} + args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(QFile::exists(json));
        EXPECT_FALSE(QFile::exists(png));
    }
}

// The copper figure: the (1 1 1) trace, the {1 1 1} poles and the ⟨1 1 0⟩ directions on the
// (0 0 1) projection, in the report and as drawn.
TEST(TamselRender, UsersEntriesInTheReportAndTheFigure) {
    const QJsonObject r = report({"--hkl",     "0",
                                  "0",         "1",
                                  "--lattice", "3.615",
                                  "3.615",     "3.615",
                                  "90",        "90",
                                  "90",        "--trace",
                                  "1",         "1",
                                  "1",         "--plane-family",
                                  "1",         "1",
                                  "1",         "--color",
                                  "2",         "--direction-family",
                                  "1",         "1",
                                  "0"});
    const QJsonArray user = r["user"].toArray();
    ASSERT_EQ(user.size(), 3);
    const QJsonObject trace = user[0].toObject();
    EXPECT_EQ(trace["kind"].toString(), "trace");
    EXPECT_EQ(trace["colour"].toInt(), 12);
    const QJsonArray curves = trace["curves"].toArray();
    ASSERT_EQ(curves.size(), 1);
    // Every point at 90° from [1 1 1] on the (0 0 1) projection of the cube: the direction of
    // (x, y) is (2x, 2y, 1 − ρ²)/(1 + ρ²) with x, y in units of the radius.
    const QJsonArray points = curves[0].toObject()["points"].toArray();
    ASSERT_GT(points.size(), 10);
    for (const auto& p : points) {
        const double x = p.toArray()[0].toDouble() / 100, y = p.toArray()[1].toDouble() / 100;
        const double rho2 = x * x + y * y;
        EXPECT_NEAR(2 * x + 2 * y + (1 - rho2), 0, 1e-9 * (1 + rho2));
    }
    // The four upper poles of {1 1 1} at 100·tan(54.7356°/2) from the centre.
    const QJsonObject planes = user[1].toObject();
    EXPECT_EQ(planes["colour"].toInt(), 2);
    const QJsonArray marks = planes["marks"].toArray();
    ASSERT_EQ(marks.size(), 4);
    for (const auto& m : marks)
        EXPECT_NEAR(std::hypot(m.toObject()["x"].toDouble(), m.toObject()["y"].toDouble()),
                    100 * std::tan(std::acos(1 / std::sqrt(3.0)) / 2), 1e-9);
    // ⟨1 1 0⟩: the four at 45° and the four on the primitive circle.
    EXPECT_EQ(user[2].toObject()["marks"].toArray().size(), 8);
    // The trace is drawn as one arc in the entry's colour.
    int arcs = 0, pen = 0;
    for (const auto& op : r["display"].toArray()) {
        const QJsonObject o = op.toObject();
        if (o["op"] == "pen_color")
            pen = o["index"].toInt();
        if (o["op"] == "arc" && pen == 12)
            ++arcs;
    }
    EXPECT_EQ(arcs, 1);
}

TEST(TamselRender, BadEntryWritesNothingAndExitsWith2) {
    QTemporaryDir dir;
    const QString svg = dir.filePath("cu.svg");
    for (const QStringList& args :
         {QStringList{"--trace", "0", "0", "0"}, QStringList{"--cone", "1", "1", "1", "180"},
          QStringList{"--plane", "1", "1", "-1", "0"}}) {
        const RunResult r = render(QStringList{"--svg", svg} + args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(svg));
    }
}

// The crystal of a file, and a group with an index bound typed out, as a user scripts them: the
// Ti basal projection with its twelve poles on the primitive circle, 30° apart, and the
// crystal named in the report; a bad file or value writes nothing.
TEST(TamselRender, CrystalFromACifFileOrTypedOut) {
    const QString ti =
        QStringLiteral("/usr/share/avogadro2/crystals/elements/Ti-Titanium-alpha.cif");
    const QStringList basal{"--hkl", "0", "0", "1", "--index-bound", "2"};
    for (const QStringList& crystal :
         {QStringList{"--cif", ti}, QStringList{"--lattice", "2.95", "2.95", "4.68", "90", "90",
                                                "120", "--space-group", "P63/mmc"}}) {
        SCOPED_TRACE(crystal.join(' ').toStdString());
        const QJsonObject o = report(crystal + basal);
        EXPECT_EQ(o["space_group"].toObject()["number"].toInt(), 194);
        std::vector<double> rim;
        for (const auto& e : o["poles"].toArray()) {
            const QJsonObject pole = e.toObject();
            const double x = pole["x"].toDouble(), y = pole["y"].toDouble();
            if (pole["drawn"].toBool() && std::fabs(std::hypot(x, y) - 100) < 1e-9)
                rim.push_back(std::atan2(y, x) * 180 / std::numbers::pi);
        }
        std::sort(rim.begin(), rim.end());
        ASSERT_EQ(rim.size(), 12u);
        for (std::size_t i = 1; i < rim.size(); ++i)
            EXPECT_NEAR(rim[i] - rim[i - 1], 30, 1e-9);
        if (crystal.front() == "--cif") {
            const QJsonObject named = o["crystal"].toObject();
            EXPECT_EQ(named["file"].toString(), ti);
            EXPECT_FALSE(named["name"].toString().isEmpty());
        }
    }

    QTemporaryDir dir;
    const QString json = dir.filePath("r.json");
    const QList<QStringList> bad = {
        {"--cif", QStringLiteral(TAMSEL_SOURCE_DIR "/tests/crystal/fixtures/malformed_quote.cif")},
        {"--cif", dir.filePath("missing.cif")},
        {"--cif", ti, "--space-group", "225"},
        {"--cif", ti, "--lattice", "1", "1", "1", "90", "90", "90"},
        {"--space-group", "P 99/q"},
        {"--lattice", "1", "1", "1", "90", "90", "90", "--space-group", "P63/mmc"},
        {"--index-bound", "7"},
    };
    for (const QStringList& args : bad) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const RunResult r = render(QStringList{"--json", json} + args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(json));
    }
}

// --- Vector figures -----------------------------------------------------------------------

constexpr double kMmPerTwip = 25.4 / 1440;

/// The labels of the drawn low-index poles in a report, as pdftotext reads them: "1 -1 0".
QStringList drawn_labels(const QJsonObject& o) {
    QStringList labels;
    for (const auto& e : o["poles"].toArray()) {
        const QJsonObject pole = e.toObject();
        if (pole["drawn"].toBool())
            labels << QStringLiteral("%1 %2 %3")
                          .arg(pole["h"].toInt())
                          .arg(pole["k"].toInt())
                          .arg(pole["l"].toInt());
    }
    return labels;
}

QString squeezed(QString text) {
    static const QRegularExpression space(QStringLiteral("\\s+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return text.replace(space, QStringLiteral(" "));
}

/// A page size in points from pdfinfo.
QSizeF pdf_page_points(const QString& pdf) {
    const auto out = print_test::run(QStringLiteral("pdfinfo"), {pdf});
    if (!out)
        return {};
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
            .match(QString::fromUtf8(*out));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

struct Circle {
    double x = 0, y = 0, r = 0; ///< twips
    int rays = 0;               ///< rays that found one clear crossing
};

/// The circle near the expected one (centre and radius in twips), measured from the page's
/// pixels: along rays from the expected centre, each ray that crosses exactly one dark run
/// within ±3 mm of the expected radius gives a point (the run's middle), and the circle through
/// them is fitted by least squares (Kåsa). Rays that meet a label or a mark there are left out.
Circle measure_circle(const QImage& page, int dpi, double cx, double cy, double r) {
    const double px_per_twip = dpi / 1440.0;
    const double window = 3 / kMmPerTwip;
    std::vector<QPointF> points;
    for (int step = 0; step < 720; ++step) {
        const double a = step * std::numbers::pi / 360;
        std::vector<std::pair<double, double>> runs; // from, to in twips along the ray
        bool in_run = false;
        for (double d = r - window; d <= r + window; d += 0.25 / px_per_twip) {
            const double x = (cx + d * std::cos(a)) * px_per_twip;
            const double y = (cy - d * std::sin(a)) * px_per_twip;
            const bool ink = print_test::dark(page, int(std::floor(x)), int(std::floor(y)));
            if (ink && !in_run)
                runs.push_back({d, d});
            if (ink)
                runs.back().second = d;
            in_run = ink;
        }
        if (runs.size() != 1)
            continue;
        const double d = (runs[0].first + runs[0].second) / 2;
        points.emplace_back(cx + d * std::cos(a), cy - d * std::sin(a));
    }
    // Kåsa: x² + y² + D x + E y + F = 0 by least squares, about the mean for conditioning.
    double mx = 0, my = 0;
    for (const QPointF& p : points) {
        mx += p.x();
        my += p.y();
    }
    const double n = double(points.size());
    mx /= n;
    my /= n;
    double suu = 0, suv = 0, svv = 0, suuu = 0, svvv = 0, suvv = 0, svuu = 0;
    for (const QPointF& p : points) {
        const double u = p.x() - mx, v = p.y() - my;
        suu += u * u;
        suv += u * v;
        svv += v * v;
        suuu += u * u * u;
        svvv += v * v * v;
        suvv += u * v * v;
        svuu += v * u * u;
    }
    const double b1 = (suuu + suvv) / 2, b2 = (svvv + svuu) / 2;
    const double det = suu * svv - suv * suv;
    const double uc = (b1 * svv - b2 * suv) / det, vc = (suu * b2 - suv * b1) / det;
    Circle c;
    c.x = uc + mx;
    c.y = vc + my;
    c.r = std::sqrt(uc * uc + vc * vc + (suu + svv) / n);
    c.rays = int(points.size());
    // The middle of a dark run is the middle of the stroke, but a pixel counts as dark from its
    // corner: half a pixel back to its centre.
    c.x += 0.5 / px_per_twip;
    c.y += 0.5 / px_per_twip;
    return c;
}

// The page as 印刷 prints it: A4 or Letter, the header and every label as searchable text, and
// the primitive circle, measured from poppler's rendering, 562·map_diameter twips across within 0.1
// mm about (page_centre_x, page_centre_y), for two map diameters and two centres.
TEST(TamselRender, PdfPageAtTrueScale) {
    struct Case {
        QStringList args;
        double mapd, cx, cy;
        QSizeF points;
    };
    const Case cases[] = {
        {{"--hkl", "1", "0", "0"}, 20, 5700, 7000, {595, 842}},
        {{"--hkl", "1", "1", "1", "--mapd", "7.5", "--page-centre", "3000", "9000", "--paper",
          "Letter"},
         7.5,
         3000,
         9000,
         {612, 792}},
    };
    constexpr int kDpi = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QTemporaryDir dir;
        const QString pdf = dir.filePath("page.pdf");
        const RunResult r = render(c.args + QStringList{"--pdf", pdf, "--json", "-"});
        ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
        const QJsonObject report = QJsonDocument::fromJson(r.out).object();

        const QSizeF size = pdf_page_points(pdf);
        EXPECT_NEAR(size.width(), c.points.width(), 0.5);
        EXPECT_NEAR(size.height(), c.points.height(), 0.5);

        // Every font is embedded: the text reads the same on any machine.
        const auto fonts = print_test::run(QStringLiteral("pdffonts"), {pdf});
        ASSERT_TRUE(fonts);
        const QStringList rows = QString::fromUtf8(*fonts).split('\n', Qt::SkipEmptyParts).mid(2);
        EXPECT_FALSE(rows.isEmpty());
        for (const QString& row : rows) {
            // name, type (one or two words), encoding, then emb sub uni object ID
            const QStringList cells = row.simplified().split(' ');
            ASSERT_GE(cells.size(), 7) << row.toStdString();
            EXPECT_EQ(cells[cells.size() - 5], "yes") << row.toStdString();
        }

        const QString words = print_test::pdf_words(pdf);
        EXPECT_TRUE(words.contains("Tamsel Standard Stereographic Projection Ver. 2.0"))
            << words.toStdString();
        EXPECT_TRUE(words.contains("投影方位")) << words.toStdString();
        const QStringList labels = drawn_labels(report);
        EXPECT_GE(labels.size(), 14);
        for (const QString& label : labels)
            EXPECT_TRUE(words.contains(" " + label + " ")) << label.toStdString();

        QTemporaryDir scratch;
        const QImage page = print_test::render_page(pdf, kDpi, QDir(scratch.path()));
        ASSERT_FALSE(page.isNull());
        const Circle circle = measure_circle(page, kDpi, c.cx, c.cy, 281 * c.mapd);
        EXPECT_GT(circle.rays, 360);
        EXPECT_NEAR(2 * circle.r * kMmPerTwip, 562 * c.mapd * kMmPerTwip, 0.1);
        EXPECT_NEAR(circle.x * kMmPerTwip, c.cx * kMmPerTwip, 0.1);
        EXPECT_NEAR(circle.y * kMmPerTwip, c.cy * kMmPerTwip, 0.1);
    }
}

/// What an SVG file holds, read with QXmlStreamReader.
struct SvgFigure {
    double width_mm = 0, height_mm = 0;
    QRectF view_box;
    std::vector<Circle> circles; ///< in user units
    QStringList texts;
    std::vector<QPointF> text_anchors; ///< in user units
    int paths = 0;
};

SvgFigure read_svg(const QString& path) {
    SvgFigure svg;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    const auto mm = [](QStringView v) {
        EXPECT_TRUE(v.endsWith(u"mm")) << v.toString().toStdString();
        return v.chopped(2).toDouble();
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == u"svg") {
            svg.width_mm = mm(a.value("width"));
            svg.height_mm = mm(a.value("height"));
            const QStringList box = a.value("viewBox").toString().split(' ');
            if (box.size() == 4)
                svg.view_box = QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(),
                                      box[3].toDouble());
        } else if (xml.name() == u"circle") {
            svg.circles.push_back(
                {a.value("cx").toDouble(), a.value("cy").toDouble(), a.value("r").toDouble(), 0});
        } else if (xml.name() == u"path") {
            ++svg.paths;
        } else if (xml.name() == u"text") {
            const QPointF at(a.value("x").toDouble(), a.value("y").toDouble());
            svg.texts << xml.readElementText();
            svg.text_anchors.push_back(at);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return svg;
}

/// The largest circle: the primitive one.
Circle largest(const std::vector<Circle>& circles) {
    Circle best;
    for (const Circle& c : circles)
        if (c.r > best.r)
            best = c;
    return best;
}

// The SVG page: its size in millimetres, the primitive circle of radius 281·map_diameter twips in
// millimetres about the page centre, the net's lines as shapes, and the header and labels as
// text, the same as the PDF and the report of the same run.
TEST(TamselRender, SvgPageInMillimetres) {
    QTemporaryDir dir;
    const QString svg_path = dir.filePath("page.svg");
    const QString pdf_path = dir.filePath("page.pdf");
    const QString png_path = dir.filePath("page.png");
    const RunResult r =
        render({"--hkl", "1", "1", "0", "--mapd", "15", "--net", "--page-centre", "6000", "8000",
                "--svg", svg_path, "--pdf", pdf_path, "--png", png_path, "--json", "-"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(r.out).object();
    EXPECT_FALSE(QImage(png_path).isNull());

    const SvgFigure svg = read_svg(svg_path);
    EXPECT_NEAR(svg.width_mm, 210, 0.01);
    EXPECT_NEAR(svg.height_mm, 297, 0.01);
    ASSERT_FALSE(svg.view_box.isEmpty());
    const double mm_per_unit = svg.width_mm / svg.view_box.width();
    EXPECT_NEAR(svg.height_mm / svg.view_box.height(), mm_per_unit, 1e-9);

    const Circle primitive = largest(svg.circles);
    EXPECT_NEAR(primitive.r * mm_per_unit, 281 * 15 * kMmPerTwip, 0.01);
    EXPECT_NEAR(primitive.x * mm_per_unit, 6000 * kMmPerTwip, 0.01);
    EXPECT_NEAR(primitive.y * mm_per_unit, 8000 * kMmPerTwip, 0.01);
    EXPECT_GT(svg.paths, 50) << "the net's arcs are shapes";

    const QString text = squeezed(svg.texts.join(' '));
    EXPECT_TRUE(text.contains("Tamsel Standard Stereographic Projection Ver. 2.0"));
    EXPECT_TRUE(text.contains("投影方位"));
    QStringList svg_labels;
    for (const QString& t : svg.texts)
        if (QRegularExpression(QStringLiteral("^ ?-?\\d +-?\\d +-?\\d $")).match(t).hasMatch())
            svg_labels << squeezed(t).trimmed();
    QStringList labels = drawn_labels(report);
    svg_labels.sort();
    labels.sort();
    EXPECT_EQ(svg_labels, labels);

    // The PDF of the same run shows the same labels.
    const QString words = print_test::pdf_words(pdf_path);
    for (const QString& label : labels)
        EXPECT_TRUE(words.contains(" " + label + " ")) << label.toStdString();
}

// --overbar: a negative index of a label has a bar over its digits (a combining overline after
// each) instead of a minus sign, on the picture's report and in the SVG and the PDF as text.
TEST(TamselRender, OverbarLabelsStayText) {
    QTemporaryDir dir;
    const QString svg_path = dir.filePath("page.svg");
    const QString pdf_path = dir.filePath("page.pdf");
    const RunResult r = render(
        {"--hkl", "1", "1", "0", "--overbar", "--svg", svg_path, "--pdf", pdf_path, "--json", "-"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    const QString bar = QString::fromUtf8("\u0305");
    const QString one_bar_one_zero = " 1" + bar + "  1  0 ";
    bool in_report = false;
    for (const auto& op : QJsonDocument::fromJson(r.out).object()["display"].toArray()) {
        const QString text = op.toObject()["text"].toString();
        EXPECT_FALSE(text.contains('-')) << text.toStdString();
        in_report = in_report || text == one_bar_one_zero;
    }
    EXPECT_TRUE(in_report);
    const SvgFigure svg = read_svg(svg_path);
    const QString texts = svg.texts.join(QString());
    EXPECT_TRUE(texts.contains(one_bar_one_zero)) << texts.toStdString();
    EXPECT_TRUE(print_test::pdf_words(pdf_path).contains("1" + bar)) << "the PDF keeps the text";
}

// --crop: the projection alone, with the primitive circle whole and every label inside the
// figure, at the same scale; no header.
TEST(TamselRender, CropHoldsTheCircleAndEveryLabel) {
    for (const char* mapd : {"20", "4"}) {
        SCOPED_TRACE(mapd);
        const double d = QByteArray(mapd).toDouble();
        QTemporaryDir dir;
        const QString svg_path = dir.filePath("crop.svg");
        const QString pdf_path = dir.filePath("crop.pdf");
        const RunResult r = render({"--hkl", "1", "0", "0", "--net", "--mapd", mapd, "--crop",
                                    "--svg", svg_path, "--pdf", pdf_path, "--json", "-"});
        ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
        const QStringList labels = drawn_labels(QJsonDocument::fromJson(r.out).object());

        const SvgFigure svg = read_svg(svg_path);
        const double mm_per_unit = svg.width_mm / svg.view_box.width();
        const Circle c = largest(svg.circles);
        EXPECT_NEAR(c.r * mm_per_unit, 281 * d * kMmPerTwip, 0.01);
        EXPECT_GT(c.x - c.r, 0);
        EXPECT_GT(c.y - c.r, 0);
        EXPECT_LT(c.x + c.r, svg.view_box.width());
        EXPECT_LT(c.y + c.r, svg.view_box.height());
        // A small margin: the figure is hardly larger than what it holds.
        EXPECT_LT(svg.width_mm, 281 * 2 * d * kMmPerTwip + 20);
        EXPECT_FALSE(squeezed(svg.texts.join(' ')).contains("Tamsel"));

        // Every label lies inside the PDF's page, as poppler places its words.
        const QSizeF page = pdf_page_points(pdf_path);
        EXPECT_NEAR(page.width(), svg.width_mm / 25.4 * 72, 0.5);
        EXPECT_NEAR(page.height(), svg.height_mm / 25.4 * 72, 0.5);
        const QList<print_test::Word> words = print_test::pdf_word_boxes(pdf_path);
        int digits = 0;
        double right_most = 0;
        for (const print_test::Word& w : words) {
            SCOPED_TRACE(w.text.toStdString());
            EXPECT_GE(w.x_min, 0);
            EXPECT_GE(w.y_min, 0);
            EXPECT_LE(w.x_max, page.width());
            EXPECT_LE(w.y_max, page.height());
            digits += w.text.contains(QRegularExpression("\\d"));
            right_most = std::max(right_most, w.x_max);
        }
        // At 4 cm the page's labels crowd about the centre: one that would cover another is
        // left out (its mark stays).
        if (std::string_view(mapd) == "20") {
            EXPECT_EQ(digits, 3 * labels.size());
        }
        EXPECT_LE(digits, 3 * labels.size());
        EXPECT_GE(digits, 3 * labels.size() * 2 / 3);
        // A label starts at the pole on the right end of the circle and reaches beyond it.
        EXPECT_GT(right_most, (c.x + c.r) * mm_per_unit / 25.4 * 72);
    }
}

// --projection: stereographic is the default, call for call; equal-area puts every pole of the
// cube at R·√2·sin(θ/2), says so in the report, reads its probes through the inverse, keeps the
// primitive circle, and draws the crop with the Schmidt net at true scale. Any other value is
// refused in one line before anything is written.
TEST(TamselRender, ProjectionOption) {
    const QStringList base = {"--hkl", "1", "0", "0", "--net"};
    const QJsonObject plain = report(base);
    EXPECT_EQ(report(base + QStringList{"--projection", "stereographic"}), plain);
    EXPECT_FALSE(plain.contains("projection"));

    QTemporaryDir dir;
    const QString svg_path = dir.filePath("s.svg"), png_path = dir.filePath("s.png");
    const RunResult r = render(base + QStringList{"--projection", "equal-area", "--crop", "--svg",
                                                  svg_path, "--png", png_path, "--json", "-"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o["projection"].toString(), "equal-area");
    std::vector<double> drawn_radii; // projection units
    double x111 = 0, y111 = 0;
    for (const auto& e : o["poles"].toArray()) {
        const QJsonObject p = e.toObject();
        const int h = p["h"].toInt(), k = p["k"].toInt(), l = p["l"].toInt();
        const double theta = std::acos(h / std::sqrt(double(h * h + k * k + l * l)));
        const double radius = std::hypot(p["x"].toDouble(), p["y"].toDouble());
        EXPECT_NEAR(radius, 100 * std::sqrt(2.0) * std::sin(theta / 2), 1e-9) << h << k << l;
        if (p["drawn"].toBool())
            drawn_radii.push_back(radius);
        if (h == 1 && k == 1 && l == 1)
            x111 = p["x"].toDouble(), y111 = p["y"].toDouble();
    }
    EXPECT_NEAR(std::hypot(x111, y111), 65.0115, 1e-4);
    EXPECT_GE(drawn_radii.size(), 10u);
    const QJsonArray display = o["display"].toArray();
    ASSERT_GE(display.size(), 2);
    EXPECT_EQ(display[display.size() - 2].toObject()["r"].toDouble(), 4000);
    int curves = 0;
    for (const auto& z : o["zones"].toArray())
        curves += z.toObject()["form"].toString() == "curve";
    EXPECT_EQ(curves, 4);

    // The probe at (1 1 1)'s place reads (1 1 1) at 54.74°.
    const QJsonObject probe =
        report({"--hkl", "1", "0", "0", "--projection", "equal-area", "--probe",
                QString::number(x111, 'g', 17), QString::number(y111, 'g', 17)})["probes"]
            .toArray()[0]
            .toObject();
    EXPECT_NEAR(probe["angle_from_centre"].toDouble(), 54.735610317245346, 1e-9);
    const QJsonObject nearest = probe["nearest_pole"].toObject();
    EXPECT_EQ(QStringLiteral("%1 %2 %3")
                  .arg(nearest["h"].toInt())
                  .arg(nearest["k"].toInt())
                  .arg(nearest["l"].toInt()),
              QStringLiteral("1 1 1"));

    // The crop at true scale: the primitive circle of 281·map_diameter twips, each drawn pole's
    // mark at its equal-area radius from its centre, and the net's lines.
    const SvgFigure svg = read_svg(svg_path);
    const double mm_per_unit = svg.width_mm / svg.view_box.width();
    const Circle c = largest(svg.circles);
    EXPECT_NEAR(c.r * mm_per_unit, 281 * 20 * kMmPerTwip, 0.01);
    std::vector<double> mark_radii; // projection units
    for (const Circle& m : svg.circles)
        if (m.r < c.r / 20 && std::hypot(m.x - c.x, m.y - c.y) > c.r / 50)
            mark_radii.push_back(std::hypot(m.x - c.x, m.y - c.y) / c.r * 100);
    for (const double radius : drawn_radii) {
        if (radius < 1e-9)
            continue; // the centre's pole, under the centre mark
        const bool marked = std::any_of(mark_radii.begin(), mark_radii.end(),
                                        [&](double m) { return std::abs(m - radius) < 0.01; });
        EXPECT_TRUE(marked) << radius;
    }
    EXPECT_GT(svg.paths, 0);
    const QImage png(png_path);
    EXPECT_EQ(png.size(), QSize(617, 553));

    const QStringList files = {dir.filePath("r.json"), dir.filePath("r.png"),
                               dir.filePath("r.svg")};
    for (const QStringList& bad :
         {QStringList{"--projection", "wulff"}, QStringList{"--projection", "Equal-Area"},
          QStringList{"--projection", ""}, QStringList{"--projection"}}) {
        SCOPED_TRACE(bad.join(' ').toStdString());
        const RunResult refused =
            render(QStringList{"--json", files[0], "--png", files[1], "--svg", files[2]} + bad);
        EXPECT_EQ(refused.exit_code, 2);
        EXPECT_EQ(refused.err.count('\n'), 1) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.startsWith("tamsel-render: --projection"))
            << refused.err.toStdString();
        EXPECT_TRUE(refused.out.isEmpty());
        for (const QString& f : files)
            EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    }
}

TEST(TamselRender, BadFigureOptionsWriteNothing) {
    QTemporaryDir dir;
    const QStringList files = {dir.filePath("r.json"), dir.filePath("r.png"), dir.filePath("r.pdf"),
                               dir.filePath("r.svg")};
    const QList<QStringList> bad = {
        {"--pdf", dir.filePath("no/such/folder/x.pdf")},
        {"--svg", dir.path()},
        {"--paper", "B5"},
        {"--page-centre", "left", "7000"},
        {"--page-centre", "5700", "nan"},
        {"--page-centre", "inf", "7000"},
        {"--page-centre", "5700"},
    };
    for (const QStringList& args : bad) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const RunResult r = render(QStringList{"--json", files[0], "--png", files[1], "--pdf",
                                               files[2], "--svg", files[3]} +
                                   args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        for (const QString& f : files)
            EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    }
}

// The pointer readout without a window: the 1 0 0 projection read at its poles, with and
// without a pick, and bad numbers refused before anything is written.
TEST(TamselRender, ProbesReadTheProjection) {
    // (1 1 1) lies 54.74° from the centre, at 100·tan(27.37°) along the diagonal; (1 1 0) 45°
    // out, at 100·tan(22.5°) straight down (the picture's y up), as the stored table says.
    const double r111 = 100 * std::tan(std::atan(std::sqrt(2.0)) / 2);
    const QJsonObject plain = report({"--hkl", "1", "0", "0"});
    double x111 = 0, y111 = 0, x110 = 0, y110 = 0;
    for (const auto& e : plain["poles"].toArray()) {
        const QJsonObject p = e.toObject();
        if (p["h"].toInt() == 1 && p["k"].toInt() == 1 && p["l"].toInt() == 1)
            x111 = p["x"].toDouble(), y111 = p["y"].toDouble();
        if (p["h"].toInt() == 1 && p["k"].toInt() == 1 && p["l"].toInt() == 0)
            x110 = p["x"].toDouble(), y110 = p["y"].toDouble();
    }
    ASSERT_NEAR(std::hypot(x111, y111), r111, 1e-9);
    const QString sx111 = QString::number(x111, 'g', 17), sy111 = QString::number(y111, 'g', 17);

    const QJsonObject o = report({"--hkl", "1", "0", "0", "--probe", sx111, sy111, "--probe", "0",
                                  "0", "--probe", "150", "0"});
    const QJsonArray probes = o["probes"].toArray();
    ASSERT_EQ(probes.size(), 3);
    const QJsonObject p111 = probes[0].toObject();
    EXPECT_TRUE(p111["inside"].toBool());
    EXPECT_NEAR(p111["angle_from_centre"].toDouble(), 54.735610317245346, 1e-9);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(p111["plane"].toArray()[i].toDouble(), 1, 1e-12);
        EXPECT_NEAR(p111["axis"].toArray()[i].toDouble(), 1, 1e-12);
    }
    const QJsonObject nearest = p111["nearest_pole"].toObject();
    EXPECT_EQ(nearest["h"].toInt(), 1);
    EXPECT_EQ(nearest["k"].toInt(), 1);
    EXPECT_EQ(nearest["l"].toInt(), 1);
    EXPECT_LT(nearest["angle"].toDouble(), 1e-9);
    EXPECT_FALSE(p111.contains("angle_from_pick"));
    const QJsonObject centre = probes[1].toObject();
    EXPECT_EQ(centre["angle_from_centre"].toDouble(), 0);
    EXPECT_EQ(centre["plane"].toArray()[0].toDouble(), 1);
    const QJsonObject outside = probes[2].toObject();
    EXPECT_FALSE(outside["inside"].toBool());
    EXPECT_EQ(outside.keys(), (QStringList{"inside", "x", "y"}));

    // A pick at (1 1 0): (1 1 1) is 35.26° from it, on the zone [1 -1 0] (either sense).
    const QJsonObject picked =
        report({"--hkl", "1", "0", "0", "--pick", QString::number(x110, 'g', 17),
                QString::number(y110, 'g', 17), "--probe", sx111, sy111});
    const QJsonObject q = picked["probes"].toArray()[0].toObject();
    EXPECT_NEAR(q["angle_from_pick"].toDouble(), 35.264389682754654, 1e-9);
    const QJsonArray zone = q["zone_axis"].toArray();
    ASSERT_EQ(zone.size(), 3);
    EXPECT_NEAR(std::fabs(zone[0].toDouble()), 1, 1e-12);
    EXPECT_NEAR(zone[0].toDouble() + zone[1].toDouble(), 0, 1e-12);
    EXPECT_NEAR(zone[2].toDouble(), 0, 1e-12);
    // The pick's mark is drawn as a free pick draws it: a dotted line to the centre.
    EXPECT_GT(picked["display"].toArray().size(), plain["display"].toArray().size());
    // Probing the pick itself: angle 0 and no zone.
    const QJsonObject same =
        report({"--pick", "10", "-20", "--probe", "10", "-20"})["probes"].toArray()[0].toObject();
    EXPECT_EQ(same["angle_from_pick"].toDouble(), 0);
    EXPECT_FALSE(same.contains("zone_axis"));

    for (const QStringList& bad :
         {QStringList{"--probe", "1", "nan"}, QStringList{"--probe", "x", "1"},
          QStringList{"--pick", "1e999", "0"}, QStringList{"--probe", "1"}}) {
        const RunResult r = render(bad + QStringList{"--json", "-"});
        EXPECT_EQ(r.exit_code, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err.count('\n'), 1);
    }
}

// A probe gives what the window's readout shows: the smallest whole indices where the point is a
// lattice plane or direction (within 0.05°), four on a hexagonal cell; none elsewhere.
TEST(TamselRender, ProbesGiveTheWholeIndicesTheReadoutShows) {
    const QStringList titanium{"--lattice", "2.95", "2.95", "4.68", "90", "90", "120"};
    const auto pole_at = [](const QJsonObject& o, int h, int k, int l) {
        for (const auto& e : o["poles"].toArray()) {
            const QJsonObject p = e.toObject();
            if (p["h"].toInt() == h && p["k"].toInt() == k && p["l"].toInt() == l)
                return QStringList{QString::number(p["x"].toDouble(), 'g', 17),
                                   QString::number(p["y"].toDouble(), 'g', 17)};
        }
        return QStringList{"0", "0"};
    };
    const auto ints = [](const QJsonValue& v) {
        std::vector<int> out;
        for (const auto& x : v.toArray())
            out.push_back(x.toInt());
        return out;
    };
    struct Case {
        const char* what;
        QStringList view;
        std::array<int, 3> pole; ///< probed at its place
        std::vector<int> plane, axis;
    };
    const Case cases[] = {
        {"cube (1 1 1)", {"--hkl", "1", "0", "0"}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {"titanium (1 0 -1 0)",
         titanium + QStringList{"--hkl", "0", "0", "1"},
         {1, 0, 0},
         {1, 0, -1, 0},
         {1, 0, -1, 0}},
        {"titanium (1 0 -1 1): its normal no low direction",
         titanium + QStringList{"--hkl", "0", "0", "1"},
         {1, 0, 1},
         {1, 0, -1, 1},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList at = pole_at(report(c.view), c.pole[0], c.pole[1], c.pole[2]);
        const QJsonObject probe =
            report(c.view + QStringList{"--probe", at[0], at[1]})["probes"][0].toObject();
        EXPECT_EQ(ints(probe["plane_indices"]), c.plane);
        EXPECT_EQ(ints(probe["axis_indices"]), c.axis);
        EXPECT_EQ(probe.contains("axis_indices"), !c.axis.empty());
    }
}

// An R group written without a setting goes on the cell's own axes, and the report says which;
// a setting named is taken as named, and refused with the reason where it does not fit.
TEST(TamselRender, ReportSaysWhichSettingOfAnRGroupWasUsed) {
    const QStringList rhombohedral{"--lattice", "6.37", "6.37", "6.37", "46.1", "46.1", "46.1"};
    const QStringList hexagonal{"--lattice", "4.99", "4.99", "17.06", "90", "90", "120"};
    struct Case {
        QStringList options;
        const char* hm;
        const char* setting; ///< empty: no "setting"
    };
    const Case cases[] = {
        {rhombohedral + QStringList{"--space-group", "R-3c"}, "R -3 c:R", "rhombohedral axes"},
        {rhombohedral + QStringList{"--space-group", "R-3c:R"}, "R -3 c:R", "rhombohedral axes"},
        {hexagonal + QStringList{"--space-group", "R-3c:H"}, "R -3 c:H", "hexagonal axes"},
        {hexagonal + QStringList{"--space-group", "167"}, "R -3 c:H", "hexagonal axes"},
        {hexagonal + QStringList{"--space-group", "P63/mmc"}, "P 63/m m c", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const QJsonObject group = report(c.options)["space_group"].toObject();
        EXPECT_EQ(group["hm"].toString().toStdString(), c.hm);
        EXPECT_EQ(group["setting"].toString().toStdString(), c.setting);
    }
    for (const QStringList& named : {rhombohedral + QStringList{"--space-group", "R-3c:H"},
                                     hexagonal + QStringList{"--space-group", "R-3c:R"}}) {
        SCOPED_TRACE(named.join(' ').toStdString());
        const RunResult r = render(named + QStringList{"--json", "-"});
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_TRUE(r.err.contains("setting, which does not fit the cell's lengths and angles"))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// --- Outputs that never do harm ------------------------------------------------------------

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct stat lstat_of(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// A named pipe with a reader gets the report; the pipe stays a pipe.
TEST(TamselRender, PipeWithAReaderGetsTheReportAndStaysAPipe) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("report.pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QProcess reader;
    reader.start(QStringLiteral("cat"), {pipe});
    ASSERT_TRUE(reader.waitForStarted());
    const RunResult r = render({"--hkl", "1", "1", "1", "--json", pipe});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    ASSERT_EQ(o["hkl"].toArray().size(), 3);
    for (const auto& index : o["hkl"].toArray())
        EXPECT_EQ(index.toDouble(), 1);
    EXPECT_TRUE(S_ISFIFO(lstat_of(pipe).st_mode));
}

// A device is written as a stream: a copy of /dev/null made with mknod takes the report and
// stays the device it was.
TEST(TamselRender, DeviceIsWrittenAsAStreamNeverReplaced) {
    QTemporaryDir dir;
    const QString null = dir.filePath("null");
    const QByteArray name = QFile::encodeName(null);
    if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::access(name.constData(), W_OK) != 0)
        GTEST_SKIP() << "no device can be made or opened in " << dir.path().toStdString();
    const QString png = dir.filePath("out.png");
    const RunResult r = render({"--json", null, "--png", png});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    const struct stat st = lstat_of(null);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
    EXPECT_FALSE(QImage(png).isNull());
}

// A link that another user planted in a shared sticky folder (as /tmp is) is neither followed
// nor renamed over, whatever fs.protected_symlinks says; the user's own link there is written
// through, and stays a link.
TEST(TamselRender, LinkInASharedStickyFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting another user's link needs the superuser";
    QTemporaryDir dir;
    const QString victim = dir.filePath("roots-file");
    const QByteArray precious("root's own file");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(precious);
    }
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString link = shared + "/out.png";
    const QByteArray link_name = QFile::encodeName(link);
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), link_name.constData()), 0);
    ASSERT_EQ(::lchown(link_name.constData(), 65534, 65534), 0);

    RunResult r = render({"--png", link});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "tamsel-render: could not write " + link_name +
                         ": it is another user's symbolic link in a shared folder\n");
    EXPECT_EQ(contents(victim), precious);
    EXPECT_TRUE(S_ISLNK(lstat_of(link).st_mode));

    ASSERT_EQ(::lchown(link_name.constData(), 0, 0), 0);
    r = render({"--png", link});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(S_ISLNK(lstat_of(link).st_mode));
    EXPECT_TRUE(contents(victim).startsWith("\x89PNG"));
    EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                     QDir::System),
              QStringList{"out.png"});
}

// Several outputs are written all or none: when the second cannot be written, the first file
// keeps what it held and no temporary is left beside it.
TEST(TamselRender, AFailingSecondOutputLeavesTheFirstFileAsItWas) {
    QTemporaryDir dir;
    const QString first = dir.filePath("r.json");
    {
        QFile f(dir.filePath("kept.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        QString second;
        const char* reason;
    };
    const Case cases[] = {
        {"/dev/full", "no space left on the device"},
        {dir.filePath(QString(300, 'x') + ".png"), "the name is too long"},
        {dir.filePath("kept.txt/out.png"), "a part of its path is a file, not a folder"},
        {dir.filePath("no/such/folder/out.png"), "a folder on its path does not exist"},
        {dir.path(), "it is a folder"},
        {dir.path() + "/./r.json", "another output names the same file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second.toStdString());
        {
            QFile f(first);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("yesterday's report");
        }
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const RunResult r = render({"--json", first, "--png", c.second});
        EXPECT_EQ(r.exit_code, 2);
        // A message quotes at most 200 characters of a name.
        const std::string shown =
            c.second.size() > 200 ? c.second.left(200).toStdString() + "…" : c.second.toStdString();
        EXPECT_EQ(r.err.toStdString(),
                  "tamsel-render: could not write " + shown + ": " + c.reason + "\n");
        EXPECT_EQ(contents(first), "yesterday's report");
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            before);
    }
}

// Standard output: a write error is a failure with one line; a closed standard output does
// not take the descriptor of a file the program opens.
TEST(TamselRender, StandardOutputErrorsAreFailures) {
    QProcess full;
    full.setStandardOutputFile(QStringLiteral("/dev/full"));
    RunResult r = render({"--json", "-"}, std::move(full));
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "tamsel-render: could not write standard output: no space left on the "
                     "device\n");

    // With SIGPIPE ignored, a reader that has gone gives EPIPE.
    QProcess gone;
    gone.start(QStringLiteral("bash"), {"-c",
                                        "trap '' PIPE; \"$0\" --json - | true; "
                                        "exit ${PIPESTATUS[0]}",
                                        TAMSEL_RENDER_PATH});
    ASSERT_TRUE(gone.waitForFinished(60000));
    EXPECT_EQ(gone.exitCode(), 2);
    EXPECT_EQ(gone.readAllStandardError(),
              "tamsel-render: could not write standard output: broken pipe: its reader has "
              "gone\n");

    // Standard output closed: the report cannot reach it, so nothing is written (the PNG
    // neither) and the run fails; --help and --version likewise.
    QTemporaryDir dir;
    const QString png = dir.filePath("out.png");
    for (const char* options :
         {"--json - --png \"$1\"", "--help", "--version", "--json /dev/stdout --png \"$1\""}) {
        SCOPED_TRACE(options);
        QProcess closed;
        closed.start(
            QStringLiteral("bash"),
            {"-c", QStringLiteral("exec >&-; exec \"$0\" ") + options, TAMSEL_RENDER_PATH, png});
        ASSERT_TRUE(closed.waitForFinished(60000));
        EXPECT_EQ(closed.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(closed.exitCode(), 2);
        EXPECT_TRUE(closed.readAllStandardError().startsWith("tamsel-render: could not write "))
            << options;
        EXPECT_FALSE(QFile::exists(png));
    }
}

// Runs tamsel-render with `out` as its standard output (the test keeps no other end of it);
// the exit status as waitpid gives it, and what it wrote on standard error.
std::pair<int, QByteArray> render_onto(int out, const std::vector<std::string>& args) {
    int err[2];
    if (::pipe(err) != 0)
        return {-1, {}};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(TAMSEL_RENDER_PATH)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(TAMSEL_RENDER_PATH, argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    QByteArray message;
    char buffer[4096];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, n);
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {status, message};
}

// The temporaries made beside the outputs (.tamsel-XXXXXX) in `folder`.
QStringList temporaries_in(const QString& folder) {
    return QDir(folder).entryList({".tamsel-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// A broken pipe is told ("broken pipe", exit status 2) and leaves no temporary: the reader of
// standard output has gone before the report is written.
TEST(TamselRender, BrokenPipeIsToldAndLeavesNoTemporary) {
    QTemporaryDir dir;
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    ::close(pipe_ends[0]); // no reader at all
    const std::string png = QFile::encodeName(dir.filePath("p.png")).toStdString();
    const auto [status, err] = render_onto(pipe_ends[1], {"--json", "-", "--png", png});
    ::close(pipe_ends[1]);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(err, "tamsel-render: could not write standard output: broken pipe: its reader has "
                   "gone\n");
    EXPECT_EQ(temporaries_in(dir.path()), QStringList{});
    EXPECT_FALSE(QFile::exists(dir.filePath("p.png")));
}

// An interrupt or a termination while the program waits (here for a reader of a named pipe,
// after the temporary of the PNG is made) removes the temporaries, and the program still ends
// by that signal.
TEST(TamselRender, SignalsRemoveTheTemporaries) {
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        QTemporaryDir dir;
        const QString fifo = dir.filePath("waits.svg");
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess p;
        p.start(QStringLiteral(TAMSEL_RENDER_PATH),
                {"--png", dir.filePath("p.png"), "--svg", fifo});
        ASSERT_TRUE(p.waitForStarted());
        // The temporary of the PNG stands once the program waits on the pipe's reader.
        for (int i = 0; i < 600 && temporaries_in(dir.path()).isEmpty(); ++i)
            QThread::msleep(50);
        ASSERT_EQ(temporaries_in(dir.path()).size(), 1);
        QThread::msleep(100);
        ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), signal_number), 0);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(p.exitCode(), signal_number);
        EXPECT_EQ(temporaries_in(dir.path()), QStringList{});
        EXPECT_FALSE(QFile::exists(dir.filePath("p.png")));
    }
}

// One of the process's own descriptors named as a file is written where the descriptor
// stands: a log opened for appending keeps what it held and gains the report.
TEST(TamselRender, OwnDescriptorNamedAsAFileIsAppendedTo) {
    QTemporaryDir dir;
    const QString log = dir.filePath("log.txt");
    for (const char* redirection : {"--json /dev/fd/3 3>>\"$1\"", "--json /dev/stdout >>\"$1\"",
                                    "--json /proc/self/fd/4 4>>\"$1\""}) {
        SCOPED_TRACE(redirection);
        {
            QFile f(log);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("earlier line\n");
        }
        QProcess p;
        p.start(QStringLiteral("bash"),
                {"-c", QStringLiteral("exec \"$0\" --hkl 1 1 0 ") + redirection, TAMSEL_RENDER_PATH,
                 log});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QByteArray all = contents(log);
        ASSERT_TRUE(all.startsWith("earlier line\n{")) << all.left(40).toStdString();
        const QJsonObject o = QJsonDocument::fromJson(all.mid(13)).object();
        EXPECT_EQ(o["hkl"].toArray().size(), 3);
        EXPECT_EQ(temporaries_in(dir.path()), QStringList{});
    }
}

// All or none when a rename would be refused: in a sticky folder an ordinary user may write
// into another user's file but not replace it, so that file is refused before the user's own
// report is touched.
TEST(TamselRender, AnotherUsersFileInAStickyFolderIsRefusedBeforeAnyIsReplaced) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "running as another user needs the superuser";
    if (::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "setpriv (util-linux) is not installed";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString mine = shared + "/mine.json", victim = shared + "/victim.png";
    for (const auto& [path, owner] : {std::pair{mine, 65534u}, std::pair{victim, 0u}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
        f.close();
        const QByteArray name = QFile::encodeName(path);
        ASSERT_EQ(::chown(name.constData(), owner, owner), 0);
        ASSERT_EQ(::chmod(name.constData(), 0666), 0);
    }
    QProcess p;
    p.start(QStringLiteral("/usr/bin/setpriv"),
            {"--reuid=65534", "--regid=65534", "--clear-groups", TAMSEL_RENDER_PATH, "--json", mine,
             "--png", victim});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    if (p.exitCode() == 127 || err.contains("Permission denied") || err.contains("setpriv:"))
        GTEST_SKIP() << "tamsel-render cannot run as nobody here: " << err.toStdString();
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_EQ(err, "tamsel-render: could not write " + QFile::encodeName(victim) +
                       ": it is another user's file in a shared folder, which only they may "
                       "replace\n");
    EXPECT_EQ(contents(mine), "kept");
    EXPECT_EQ(contents(victim), "kept");
    EXPECT_EQ(temporaries_in(shared), QStringList{});
}

// A file name that is not valid UTF-8 is used byte for byte, in the file system and in the
// message.
TEST(TamselRender, FileNamesAreBytes) {
    QTemporaryDir dir;
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral("bash"),
            {"-c",
             R"sh(exec "$0" --json "$(printf 'r\377.json')" --png "$(printf 'no\376/x.png')")sh",
             TAMSEL_RENDER_PATH});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_EQ(p.readAllStandardError(),
              "tamsel-render: could not write no\xfe/x.png: a folder on its path does not exist\n");
    p.start(QStringLiteral("bash"),
            {"-c", R"sh(exec "$0" --json "$(printf 'r\377.json')")sh", TAMSEL_RENDER_PATH});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(dir.path()).append("/r\xff.json").constData(), &st), 0);
    EXPECT_GT(st.st_size, 1000);
}

// The options as the user finds them: --help, the manual page and the parser know the same
// options, none missing from one that another has.
TEST(TamselRender, HelpManualAndParserKnowTheSameOptions) {
    const RunResult help = render({"--help"});
    ASSERT_EQ(help.exit_code, 0);
    std::set<QString> in_help;
    const QRegularExpression help_line(R"(^  (-[-a-z]+)(, (--[-a-z]+))?)");
    for (const QString& line : QString::fromUtf8(help.out).split('\n')) {
        if (const auto m = help_line.match(line); m.hasMatch()) {
            in_help.insert(m.captured(1));
            if (!m.captured(3).isEmpty())
                in_help.insert(m.captured(3));
        }
    }

    QFile page(QStringLiteral(TAMSEL_RENDER_MANUAL));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    const qsizetype from = text.indexOf("\n.SH OPTIONS\n");
    const qsizetype to = text.indexOf("\n.SH ", from + 1);
    ASSERT_GT(from, 0);
    // Each .TP entry's tag names its option(s): .BI \-\-hkl " H K L", .BR \-h ", " \-\-help.
    std::set<QString> in_manual;
    const QStringList lines = text.mid(from, to - from).split('\n');
    const QRegularExpression roff_option(R"(\\-(\\-)?[a-z](\\-|[a-z])*)");
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != ".TP")
            continue;
        for (auto it = roff_option.globalMatch(lines[i + 1]); it.hasNext();)
            in_manual.insert(it.next().captured(0).remove('\\'));
    }
    EXPECT_EQ(in_help, in_manual);
    EXPECT_GE(in_help.size(), 40u);

    // The parser takes each of them (an option without its values is refused for that, not
    // as unknown), and knows no other: a made-up option is unknown.
    for (const QString& option : in_help) {
        const RunResult r = render({option});
        EXPECT_FALSE(r.err.contains("unknown option")) << option.toStdString();
    }
    EXPECT_TRUE(render({"--hkl-family"}).err.contains("unknown option --hkl-family"));
}

// Every key a report can hold, gathered from `value` (objects within arrays too).
void gather_keys(const QJsonValue& value, std::set<QString>& keys) {
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            keys.insert(it.key());
            gather_keys(it.value(), keys);
        }
    } else if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            gather_keys(v, keys);
    }
}

// The report says its schema, and the manual page's JSON REPORT names every key of a report
// made with all there is to report: a hexagonal crystal from a CIF file with its space group,
// absences, the user's entries of every kind, probes and a pick.
TEST(TamselRender, ManualNamesEveryKeyOfTheReport) {
    const QString titanium =
        QStringLiteral("/usr/share/avogadro2/crystals/elements/Ti-Titanium-alpha.cif");
    if (!QFile::exists(titanium))
        GTEST_SKIP() << "libavogadro-data is not installed";
    const QJsonObject o = report({"--cif",
                                  titanium,
                                  "--index-bound",
                                  "2",
                                  "--absences",
                                  "--hkl",
                                  "1",
                                  "0",
                                  "1",
                                  "--projection",
                                  "equal-area",
                                  "--plane-family",
                                  "1",
                                  "0",
                                  "-1",
                                  "1",
                                  "--direction",
                                  "2",
                                  "-1",
                                  "-1",
                                  "0",
                                  "--color",
                                  "4",
                                  "--trace",
                                  "0",
                                  "0",
                                  "1",
                                  "--cone",
                                  "0",
                                  "0",
                                  "1",
                                  "30",
                                  "--probe",
                                  "10",
                                  "20",
                                  "--probe",
                                  "200",
                                  "0",
                                  "--pick",
                                  "-5",
                                  "5",
                                  "--tilts-to",
                                  "1",
                                  "0",
                                  "1",
                                  "--tilts-to",
                                  "0",
                                  "0",
                                  "1",
                                  "--tilt-path",
                                  "0",
                                  "0",
                                  "1",
                                  "1",
                                  "0",
                                  "0",
                                  "--schmid",
                                  "hcp",
                                  "--slip-surface",
                                  "0",
                                  "0",
                                  "1",
                                  "--kikuchi",
                                  "200",
                                  "--dmin",
                                  "1.5"});
    EXPECT_EQ(o["schema"].toInt(), 1);
    std::set<QString> keys;
    gather_keys(o, keys);
    for (const char* expected : {"crystal",   "space_group", "point_group", "index_bound",
                                 "absences",  "family",      "hkil",        "user",
                                 "probes",    "uvtw",        "holder",      "nearest_reachable",
                                 "crossings", "warning",     "slip",        "lambda",
                                 "trace",     "kikuchi",     "wavelength",  "strongest",
                                 "bands",     "theta",       "edges"})
        EXPECT_TRUE(keys.count(expected)) << "the report has no " << expected;

    QFile page(QStringLiteral(TAMSEL_RENDER_MANUAL));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(page.readAll());
    const qsizetype from = text.indexOf("\n.SH JSON REPORT\n");
    ASSERT_GT(from, 0);
    text = text.mid(from, text.indexOf("\n.SH ", from + 1) - from).remove('\\');
    for (const QString& key : keys) {
        const QRegularExpression named("(^|[^A-Za-z_])" + QRegularExpression::escape(key) +
                                       "($|[^A-Za-z_])");
        EXPECT_TRUE(named.match(text).hasMatch())
            << "the manual does not name " << key.toStdString();
    }
}

// A crystal's name that is not UTF-8 (a CIF written in Latin-1) reaches the report as valid
// UTF-8, and the user is told.
TEST(TamselRender, ReportIsValidUtf8WhateverTheNames) {
    QTemporaryDir dir;
    const QString cif = dir.filePath("cafe.cif");
    {
        QFile f(cif);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data_cafe\n_chemical_name_common 'caf\xe9 \xff\xfe'\n_cell_length_a 4\n"
                "_cell_length_b 4\n_cell_length_c 4\n");
    }
    const RunResult r = render({"--cif", cif, "--json", "-"});
    EXPECT_EQ(r.exit_code, 0);
    // The file names no space group, as the window's notice says; then three bytes of the
    // name, in "crystal" and in the label drawn with it.
    EXPECT_EQ(r.err, "tamsel-render: --cif: cafe.cif gives no space group; the symmetry is that "
                     "of the cell's metric: m-3m (cubic, from the cell's metric).\n"
                     "tamsel-render: the report's text held 6 byte(s) that are not UTF-8 (a name "
                     "in another encoding); each is written as U+FFFD\n");
    // Strictly: a JSON reader refuses a string that is not UTF-8.
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(QString::fromUtf8(r.out).toUtf8(), r.out) << "every byte sequence is UTF-8";
    EXPECT_EQ(o["crystal"].toObject()["name"].toString(),
              QString::fromUtf8("caf\uFFFD \uFFFD\uFFFD"));
}

// --absences without a space group has no effect, and says so; the run goes on.
TEST(TamselRender, AbsencesWithoutASpaceGroupSaySo) {
    const RunResult r = render({"--absences", "--json", "-"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "tamsel-render: --absences has no effect without a space group "
                     "(--space-group, or a CIF file that names one)\n");
    EXPECT_EQ(render({"--absences", "--space-group", "Fm-3m", "--json", "-"}).err, "");
}

// A headless program: it draws whatever platform the environment names, and prints nothing
// about a missing XDG_RUNTIME_DIR.
TEST(TamselRender, DrawsWithoutAnyDisplay) {
    QTemporaryDir dir;
    const QString png = dir.filePath("out.png");
    for (const char* platform : {"", "xcb", "wayland", "no-such-platform"}) {
        SCOPED_TRACE(platform);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
            env.remove(QString::fromLatin1(name));
        env.insert("QT_QPA_PLATFORM", platform);
        QProcess p;
        p.setProcessEnvironment(env);
        const RunResult r = render({"--png", png}, std::move(p));
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(QImage(png).isNull());
        QFile::remove(png);
    }
}

/// The holder's acceptance table from the program: tilts to 0.01°, reachability, the path.
TEST(TamselRender, HolderTiltsAndPathInTheReport) {
    struct Target {
        double u, v, w, alpha, beta;
        bool reachable;
    };
    struct Case {
        QStringList args;
        std::vector<Target> targets;
    } cases[] = {
        {{"--holder-zero", "euler", "0", "0", "0"},
         {{0, 1, 2, 26.57, 0, true}, {1, 1, 2, 24.09, -26.57, false}, {0, 1, 1, 45, 0, false}}},
        {{"--holder-zero", "euler", "10", "20", "30"},
         {{1, 1, 2, 15.49, -6.23, true},
          {0, 1, 1, 15.49, 24.92, true},
          {1, 1, 1, 34.90, -7.97, false}}},
        {{"--euler", "10", "20", "30"}, // the view in force is the zero
         {{1, 1, 2, 15.49, -6.23, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QStringList args = c.args + QStringList{"--tilt-path", "0", "0", "1", "1", "1", "2"};
        for (const Target& t : c.targets)
            args +=
                {"--tilts-to", QString::number(t.u), QString::number(t.v), QString::number(t.w)};
        const QJsonObject holder = report(args)["holder"].toObject();
        ASSERT_FALSE(holder.isEmpty());
        EXPECT_EQ(holder["kind"].toString(), "double-tilt");
        const QJsonArray targets = holder["targets"].toArray();
        ASSERT_EQ(targets.size(), static_cast<qsizetype>(c.targets.size()));
        for (std::size_t i = 0; i < c.targets.size(); ++i) {
            const QJsonObject t = targets[static_cast<qsizetype>(i)].toObject();
            EXPECT_NEAR(t["alpha"].toDouble(), c.targets[i].alpha, 0.005) << i;
            EXPECT_NEAR(t["beta"].toDouble(), c.targets[i].beta, 0.005) << i;
            EXPECT_EQ(t["reachable"].toBool(), c.targets[i].reachable) << i;
        }
    }
    // The way from [0 0 1] to [1 1 2] on the cube at zero: its end beyond β, a warning.
    const QJsonObject holder =
        report({"--holder-zero", "euler", "0", "0", "0", "--index-bound", "6", "--tilt-path", "0",
                "0", "1", "1", "1", "2", "--tilts-to", "1", "1", "2"})["holder"]
            .toObject();
    const QJsonObject path = holder["path"].toObject();
    EXPECT_FALSE(path["all_reachable"].toBool());
    EXPECT_FALSE(path["warning"].toString().isEmpty());
    const QJsonArray points = path["points"].toArray();
    ASSERT_EQ(points.size(), 37);
    EXPECT_NEAR(points[18].toObject()["alpha"].toDouble(), 12.62,
                0.005); // 18° along, past the middle
    const QJsonObject middle = path["middle"].toObject();
    EXPECT_NEAR(middle["arc"].toDouble(), path["arc"].toDouble() / 2, 1e-9);
    EXPECT_NEAR(middle["alpha"].toDouble(), 12.37, 0.005);
    EXPECT_NEAR(middle["beta"].toDouble(), -12.67, 0.005);
    EXPECT_TRUE(middle["reachable"].toBool());
    EXPECT_EQ(path["crossings"].toArray().size(), 5);
    EXPECT_EQ(path["crossings"].toArray()[3].toObject()["uvw"].toArray()[2].toDouble(),
              3); // [1 1 3]
    // [1 1 2] is not reached; of ⟨1 1 2⟩ none is (each lies beyond α or β).
    EXPECT_TRUE(holder["targets"].toArray()[0].toObject()["nearest_reachable"].isNull());
    // Every zone axis of the bound the holder reaches, nearest first: [0 0 1] itself.
    const QJsonArray reached = holder["reachable_zone_axes"].toArray();
    ASSERT_FALSE(reached.isEmpty());
    EXPECT_EQ(reached[0].toObject()["tilt"].toDouble(), 0);

    // The tilt-rotation holder: [1 1 2] at α 35.26°, θ 45°.
    const QJsonObject rotation = report({"--holder", "tilt-rotation", "--holder-zero", "euler", "0",
                                         "0", "0", "--tilts-to", "1", "1", "2"})["holder"]
                                     .toObject();
    const QJsonObject t = rotation["targets"].toArray()[0].toObject();
    EXPECT_NEAR(t["alpha"].toDouble(), 35.26, 0.005);
    EXPECT_NEAR(t["theta"].toDouble(), 45, 0.005);
    EXPECT_FALSE(t["reachable"].toBool());

    // Without a holder option the report has none.
    EXPECT_FALSE(report({"--hkl", "0", "0", "1"}).contains("holder"));
}

// The tilts turn the picture: at (26.57°, 0°) from the cube's zero, [0 1 2] stands at the centre.
TEST(TamselRender, HolderTiltTurnsThePicture) {
    const QJsonObject o =
        report({"--holder-zero", "euler", "0", "0", "0", "--tilt", "26.56505117707799", "0"});
    const QJsonArray hkl = o["hkl"].toArray();
    EXPECT_NEAR(hkl[0].toDouble(), 0, 1e-9);
    EXPECT_NEAR(hkl[1].toDouble() / hkl[2].toDouble(), 0.5, 1e-9);
    EXPECT_NEAR(o["holder"].toObject()["tilts"].toObject()["alpha"].toDouble(), 26.565, 0.001);
}

TEST(TamselRender, BadHolderValuesWriteNothing) {
    expect_refused_writing_nothing({
        {"--tilt", "40", "0"},
        {"--holder", "sideways"},
        {"--tilt-limits", "91", "0"},
        {"--holder-zero", "zone", "0", "0", "1", "0", "0", "1", "1", "1", "0"},
        {"--tilt-path", "0", "0", "0", "1", "1", "1"},
        {"--tilt-path", "1", "1", "2", "2", "2", "4"},
        {"--tilts-to", "0", "0", "0"},
    });
}

// The Schmid factors of the cube through the program: each case's highest factor, the systems
// that share it, and the first system's indices as the table writes them.
TEST(TamselRender, SchmidFactorsOfTheCubeInTheReport) {
    struct Case {
        QStringList args;
        double highest;
        int sharing;
        const char* first; ///< the first row's text, or null
    } const cases[] = {
        {{"--schmid", "fcc", "--hkl", "1", "2", "3"}, 0.4666, 1, "(-1 1 1)[1 0 1]"},
        {{"--schmid", "fcc", "--load", "0", "0", "1"}, 0.4082, 8, nullptr},
        {{"--schmid", "fcc", "--load", "1", "1", "1"}, 0.2722, 6, nullptr},
        {{"--schmid", "bcc", "--load", "1", "2", "3"}, 0.4666, 1, nullptr},
        {{"--schmid", "bcc112", "--load", "1", "2", "3"}, 0.4714, 1, nullptr},
        {{"--schmid", "(-1 1 1)[1 0 1]", "--load", "1", "2", "3"}, 0.4666, 1, "(-1 1 1)[1 0 1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QJsonArray systems = report(c.args)["slip"].toObject()["systems"].toArray();
        ASSERT_FALSE(systems.isEmpty());
        EXPECT_NEAR(systems[0].toObject()["m"].toDouble(), c.highest, 1e-4);
        int sharing = 0;
        for (const auto& row : systems)
            sharing += std::fabs(row.toObject()["m"].toDouble() - c.highest) < 1e-4 ? 1 : 0;
        EXPECT_EQ(sharing, c.sharing);
        if (c.first) {
            EXPECT_EQ(systems[0].toObject()["text"].toString(), c.first);
        }
    }
    // Under [1 2 3], after the highest, 0.3499 twice; with the cube seen along [0 0 1] ([1 0 0]
    // to the right) the traces of (1 1 1) and (-1 1 1) on the projection's plane lie at 135° and
    // 45° from the screen's x.
    const QJsonObject slip =
        report({"--euler", "0", "0", "0", "--schmid", "fcc", "--load", "1", "2", "3"})["slip"]
            .toObject();
    const QJsonArray systems = slip["systems"].toArray();
    ASSERT_EQ(systems.size(), 12);
    EXPECT_NEAR(systems[1].toObject()["m"].toDouble(), 0.3499, 1e-4);
    EXPECT_NEAR(systems[2].toObject()["m"].toDouble(), 0.3499, 1e-4);
    EXPECT_EQ(systems[2].toObject()["rank"].toInt(), 2);
    EXPECT_EQ(slip["surface"].toObject()["from"].toString(), "projection");
    std::map<QString, double> traces;
    for (const auto& row : systems) {
        const QJsonObject o = row.toObject();
        QJsonArray plane = o["plane"].toArray();
        // The plane as (1 1 1) or (-1 1 1), whichever sign faced the load.
        if (plane[2].toInt() < 0)
            for (int i = 0; i < 3; ++i)
                plane[i] = -plane[i].toInt();
        traces[QString("%1 %2 %3")
                   .arg(plane[0].toInt())
                   .arg(plane[1].toInt())
                   .arg(plane[2].toInt())] = o["trace"].toObject()["angle"].toDouble();
    }
    EXPECT_NEAR(traces["1 1 1"], 135, 1e-9);
    EXPECT_NEAR(traces["-1 1 1"], 45, 1e-9);
    // Without --schmid the report has none.
    EXPECT_FALSE(report({"--hkl", "0", "0", "1"}).contains("slip"));
}

// The load read at a pick: the pick at the centre of the (1 2 3) projection is the load [1 2 3].
// And the figure on the picture: the legend's first line in bright red gives the highest m.
TEST(TamselRender, SchmidLoadAtAPickAndTheFigure) {
    const QJsonObject o =
        report({"--hkl", "1", "2", "3", "--schmid", "fcc", "--pick", "0", "0", "--load", "pick"});
    const QJsonObject slip = o["slip"].toObject();
    const QJsonArray load = slip["load"].toObject()["uvw"].toArray();
    EXPECT_EQ(slip["load"].toObject()["from"].toString(), "direction");
    EXPECT_NEAR(load[0].toDouble(), 1.0 / 3, 1e-9);
    EXPECT_NEAR(load[1].toDouble(), 2.0 / 3, 1e-9);
    EXPECT_NEAR(load[2].toDouble(), 1, 1e-9);
    EXPECT_NEAR(slip["systems"].toArray()[0].toObject()["m"].toDouble(), 0.4666, 1e-4);
    int colour = -1;
    bool legend = false, load_label = false;
    for (const auto& op : o["display"].toArray()) {
        const QJsonObject d = op.toObject();
        if (d["op"].toString() == "pen_color")
            colour = d["index"].toInt();
        if (d["op"].toString() == "text" && d["text"].toString() == "m = 0.4666 (1 系)")
            legend = colour == 12;
        if (d["op"].toString() == "text" && d["text"].toString() == "荷重")
            load_label = true;
    }
    EXPECT_TRUE(legend);
    EXPECT_TRUE(load_label);
}

TEST(TamselRender, BadSlipValuesWriteNothing) {
    expect_refused_writing_nothing({
        {"--schmid", "fcc111"},
        {"--schmid", "(1 1 1)[1 1 0]"},
        {"--schmid", "(1 1 1)"},
        {"--schmid", "(0 0 0 1)[2 -1 -1 0]"}, // four indices on the cube
        {"--schmid", "fcc", "--load", "0", "0", "0"},
        {"--schmid", "fcc", "--load", "pick"},
        {"--schmid", "fcc", "--slip-surface", "0", "0", "0"},
        {"--schmid", "fcc", "--slip-ranks", "4"},
        {"--load", "1", "2", "3"},
    });
}

// Copper at 200 and 20 kV: the wavelength, the Bragg angles and the bands a microscopist
// expects, each band's edges on the near hemisphere, and a picture that differs from the one
// without bands.
TEST(TamselRender, KikuchiBandsOfCopper) {
    const QStringList copper{"--lattice",     "3.615", "3.615", "3.615", "90", "90", "90",
                             "--space-group", "Fm-3m", "--hkl", "1",     "1",  "0"};
    const QJsonObject k = report(copper + QStringList{"--kikuchi", "200"})["kikuchi"].toObject();
    EXPECT_NEAR(k["wavelength"].toDouble(), 0.025079, 5e-7);
    EXPECT_FALSE(k["amplitudes"].toBool());
    std::map<std::string, double> theta;
    for (const auto& b : k["bands"].toArray()) {
        const QJsonArray hkl = b.toObject()["hkl"].toArray();
        const std::string key = std::to_string(hkl[0].toInt()) + " " +
                                std::to_string(hkl[1].toInt()) + " " +
                                std::to_string(hkl[2].toInt());
        theta[key] = b.toObject()["theta"].toDouble();
        EXPECT_TRUE(b.toObject()["F"].isNull());
        EXPECT_EQ(b.toObject()["edges"].toArray().size(), 2);
    }
    EXPECT_EQ(theta.size(), 29u);
    const struct {
        const char* hkl;
        double degrees; // 0: not shown
    } cases[] = {{"1 1 1", 0.3442}, {"2 0 0", 0.3975}, {"2 2 0", 0.5622}, {"3 1 1", 0.6592},
                 {"1 0 0", 0},      {"1 1 0", 0},      {"2 1 0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hkl);
        if (c.degrees == 0) {
            EXPECT_EQ(theta.count(c.hkl), 0u);
        } else {
            ASSERT_EQ(theta.count(c.hkl), 1u);
            EXPECT_NEAR(theta[c.hkl], c.degrees, 1e-4);
        }
    }
    const QJsonObject low =
        report(copper + QStringList{"--kikuchi", "20", "--dmin", "2"})["kikuchi"].toObject();
    ASSERT_EQ(low["bands"].toArray().size(), 4);
    EXPECT_NEAR(low["bands"].toArray()[0].toObject()["theta"].toDouble(), 1.1789, 1e-4);
    // The (1 -1 1) band runs through the centre: its edges cross the picture from rim to rim.
    for (const auto& b : k["bands"].toArray())
        if (b.toObject()["hkl"].toArray() == QJsonArray{1, -1, 1})
            for (const auto& e : b.toObject()["edges"].toArray()) {
                const QJsonArray points = e.toArray();
                ASSERT_EQ(points.size(), 33);
                for (const QJsonValue& end : {points.first(), points.last()}) {
                    const QJsonArray p = end.toArray();
                    EXPECT_NEAR(std::hypot(p[0].toDouble(), p[1].toDouble()), 100, 1e-6);
                }
            }
}

TEST(TamselRender, BadKikuchiValuesWriteNothing) {
    expect_refused_writing_nothing({
        {"--kikuchi", "0"},
        {"--kikuchi", "5000"},
        {"--kikuchi", "200", "--dmin", "0"},
        {"--kikuchi", "200", "--f-cut", "2"},
        {"--f-cut", "0.5"},
    });
}

} // namespace
