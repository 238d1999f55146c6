// Runs tamsel-render as a process, the way a user scripting figures does.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct RunResult {
    int exit_code = -1;
    QByteArray out, err;
};

RunResult render(const QStringList& args) {
    QProcess p;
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
            // 141.42 projection units: 5657 twips on the picture box at MapD 20.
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

TEST(TamselRender, ImpossibleLatticeWritesNothingAndExitsWith2) {
    QTemporaryDir dir;
    const QString json = dir.filePath("r.json");
    const QString png = dir.filePath("r.png");
    const QList<QStringList> bad = {
        {"--lattice", "1", "1", "1", "120", "120", "120"},
        {"--lattice", "1", "-1", "1", "90", "90", "90"},
        {"--lattice", "1", "1", "1", "90", "90", "inf"},
        {"--lattice", "1", "1"},
    };
    for (const QStringList& args : bad) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const RunResult r = render(QStringList{"--json", json, "--png", png} + args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(json));
        EXPECT_FALSE(QFile::exists(png));
    }
}

TEST(TamselRender, BadInputWritesNothingAndExitsWith2) {
    QTemporaryDir dir;
    const QString json = dir.filePath("r.json");
    const QString png = dir.filePath("r.png");
    const QList<QStringList> bad = {
        {"--hkl", "0", "0", "0"}, {"--hkl", "a", "b", "c"},
        {"--mapd", "0"},          {"--mapd", "25"},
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

} // namespace
