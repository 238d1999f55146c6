// Reading printed pages back for the printing tests: text and word boxes through pdftotext,
// pixels through pdftoppm (poppler-utils), and the rule for skipping when no printer is set up.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <numbers>
#include <optional>

namespace print_test {

/// True when the tests must not skip: test.sh sets TAMSEL_REQUIRE_PRINTER=1.
inline bool printer_required() {
    return qEnvironmentVariableIntValue("TAMSEL_REQUIRE_PRINTER");
}

/// Skips the test (or fails it, when a printer is required) with `why`.
#define PRINT_TEST_UNAVAILABLE(why)                                                                \
    do {                                                                                           \
        if (print_test::printer_required())                                                        \
            QFAIL(qPrintable(QStringLiteral("TAMSEL_REQUIRE_PRINTER is set, but ") + (why)));      \
        QSKIP(qPrintable(why));                                                                    \
    } while (false)

inline bool have_poppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

/// Runs a program and returns its standard output, or nothing when it fails.
inline std::optional<QByteArray> run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

/// The text of a PDF, in reading order.
inline QString pdf_text(const QString& pdf) {
    const auto out =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    return out ? QString::fromUtf8(*out) : QString();
}

/// The text of a PDF with runs of white space (ideographic spaces included) made one space.
inline QString pdf_words(const QString& pdf) {
    return pdf_text(pdf).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

/// One word on the page: its box in points from the top-left corner of the page.
struct Word {
    QString text;
    double x_min, y_min, x_max, y_max;
};

inline QList<Word> pdf_word_boxes(const QString& pdf) {
    QList<Word> words;
    const auto out =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!out)
        return words;
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    auto it = re.globalMatch(QString::fromUtf8(*out));
    while (it.hasNext()) {
        const auto m = it.next();
        words.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                      m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

/// The first page as a grey image at `dpi`, without antialiasing (a hairline becomes a full
/// pixel).
inline QImage render_page(const QString& pdf, int dpi, const QDir& scratch) {
    const QString prefix = scratch.filePath(QStringLiteral("page"));
    const auto out = run(QStringLiteral("pdftoppm"),
                         {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                          QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                          QStringLiteral("-singlefile"), QStringLiteral("-gray"),
                          QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                          QStringLiteral("no"), QStringLiteral("-png"), pdf, prefix});
    if (!out)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

inline bool dark(const QImage& image, int x, int y) {
    return image.valid(x, y) && qGray(image.pixel(x, y)) < 128;
}

/// Any dark pixel within `reach` pixels of (x, y).
inline bool dark_near(const QImage& image, double x, double y, int reach) {
    const int cx = int(std::lround(x)), cy = int(std::lround(y));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (dark(image, cx + dx, cy + dy))
                return true;
    return false;
}

/// Pixels per twip at `dpi`.
inline double px(int dpi) {
    return dpi / 1440.0;
}

/// The point at `angle` (radians, counterclockwise from the right, as seen) on the circle of
/// radius `r` about (cx, cy), all in twips, as pixel coordinates at `dpi`.
inline QPointF on_circle(double cx, double cy, double r, double angle, int dpi) {
    return {(cx + r * std::cos(angle)) * px(dpi), (cy - r * std::sin(angle)) * px(dpi)};
}

/// Waits (at most `seconds`) for a PDF that is not in `before` to appear in `folder` and to be
/// complete (readable by pdftotext, size steady); returns its path or an empty string.
inline QString wait_for_new_pdf(const QString& folder, const QStringList& before, int seconds) {
    QString candidate;
    qint64 last_size = -1;
    for (int tick = 0; tick < seconds * 5; ++tick) {
        QThread::msleep(200);
        const QStringList now =
            QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        for (const QString& name : now) {
            if (before.contains(name))
                continue;
            const QString path = QDir(folder).filePath(name);
            const qint64 size = QFileInfo(path).size();
            if (path == candidate && size == last_size && size > 0 &&
                run(QStringLiteral("pdfinfo"), {path}))
                return path;
            candidate = path;
            last_size = size;
            break;
        }
    }
    return {};
}

} // namespace print_test
