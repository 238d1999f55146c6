// The floor of any Qt program that paints and writes a PNG, for tamsel-render's process to be
// measured against: a QGuiApplication on the offscreen platform, one circle and one line of text
// painted on a white image of the picture box's size (617 × 553), saved as PNG by Qt's writer.
//
//   qt_floor out.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImage image(617, 553, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(QPointF(308.5, 276.5), 250, 250);
        painter.drawText(QPointF(20, 30), QStringLiteral("1 1 1"));
    }
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
