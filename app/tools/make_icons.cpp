// make_icons OUTDIR: writes the program's icon, the drawing of the window icon, for the
// desktop: OUTDIR/<size>.png at each size of the hicolor theme that Tamsel installs, and
// OUTDIR/scalable.svg. Run by the build; the files are installed under share/icons/hicolor.
#include "app/paint/artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_icons OUTDIR\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_icons: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = out.filePath(QStringLiteral("%1.png").arg(size));
        if (!tamsel::icon_image(size).save(path, "png")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    QSvgGenerator svg;
    svg.setFileName(out.filePath(QStringLiteral("scalable.svg")));
    svg.setSize(QSize(tamsel::kIconSize, tamsel::kIconSize));
    svg.setViewBox(QRect(0, 0, tamsel::kIconSize, tamsel::kIconSize));
    svg.setTitle(QStringLiteral("Tamsel"));
    svg.setDescription(QStringLiteral("A stereogram on a green ground"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fputs("make_icons: cannot write scalable.svg\n", stderr);
        return 1;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    tamsel::paint_icon(painter);
    return painter.end() ? 0 : 1;
}
