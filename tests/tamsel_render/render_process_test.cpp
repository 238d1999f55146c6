// Runs tamsel-render as a process, the way a user scripting figures does.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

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

} // namespace
