#include "app/paint/artwork.h"

#include "app/paint/display_painter.h"
#include "app/paint/fonts.h"
#include "app/paint/qt_text_metrics.h"
#include "cycle/cycle.h"
#include "render/output_mapping.h"
#include "render/pens.h"
#include "state/display_list.h"
#include "state/projection_state.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <memory>

namespace tamsel {

namespace {

// Where the stereogram stands on the splash picture, and its radius (pixels).
constexpr double kDiscX = 408, kDiscY = 134, kDiscR = 104;

QColor palette_qcolor(int index) {
    const PaletteColour& c = palette_colour(index);
    return QColor(c.red, c.green, c.blue);
}

// A standard projection along [1 1 1] with the Wulff net under it, as the program draws it.
void draw_stereogram(QPainter& painter) {
    ProjectionState st;
    DisplayList list(std::make_shared<QtTextMetrics>());
    st.picture = &list;
    st.centre_h = st.centre_k = st.centre_l = 1;
    // The primitive circle has radius 200·map_diameter twips.
    st.map_diameter = kDiscR * kTwipsPerPixel / 200;
    st.wulff_shown = 1;
    st.thick_color = st.thin_color = 8; // grey net under black poles
    st.thick_interval = 30;
    st.thin_interval = 10;
    calc_stereo(st);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 250, 240));
    painter.drawEllipse(QPointF(kDiscX, kDiscY), kDiscR + 8, kDiscR + 8);
    painter.translate(kDiscX - kScreenCentreX / kTwipsPerPixel,
                      kDiscY - kScreenCentreY / kTwipsPerPixel);
    paint_display_list(painter, list, 1 / kTwipsPerPixel);
    painter.restore();
}

} // namespace

QImage splash_image() {
    QImage image(kSplashWidth, kSplashHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    QLinearGradient ground(0, 0, 0, kSplashHeight);
    ground.setColorAt(0, QColor(0, 112, 56));
    ground.setColorAt(1, QColor(0, 72, 36));
    p.fillRect(image.rect(), ground);

    draw_stereogram(p);

    QFont title = layout_font("IPAPMincho");
    title.setPixelSize(64);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 255, 240));
    p.drawText(QPointF(28, 92), QStringLiteral("Tamsel"));

    QFont sub = layout_font("IPAPGothic");
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(220, 240, 220));
    p.drawText(QPointF(32, 124), QStringLiteral("Standard Stereographic Projection"));
    p.drawText(QPointF(32, 146), QString::fromUtf8("立方晶の標準ステレオ投影図"));

    QFont version = layout_font("IPAPGothic");
    version.setPixelSize(20);
    p.setFont(version);
    p.setPen(QColor(255, 230, 120));
    p.drawText(QPointF(32, 200), QStringLiteral("Ver. 2.0"));

    p.setPen(QPen(QColor(200, 230, 200), 1));
    p.drawLine(QPointF(32, 160), QPointF(270, 160));
    p.end();
    return image;
}

void paint_icon(QPainter& p) {
    p.save();
    p.fillRect(QRectF(0, 0, kIconSize, kIconSize), palette_qcolor(2)); // green ground
    // An aliased pen of width 1 at (i, j) fills the pixel square [i, i + 1) × [j, j + 1); an
    // antialiased one centres its stroke on the point. Half a unit puts the smooth strokes
    // where the window icon has its pixels.
    if (p.testRenderHint(QPainter::Antialiasing))
        p.translate(0.5, 0.5);
    p.setBrush(palette_qcolor(15));
    p.setPen(palette_qcolor(0));
    p.drawEllipse(QRect(2, 2, 27, 27)); // the primitive circle
    p.setBrush(Qt::NoBrush);
    p.setPen(palette_qcolor(9));
    p.drawLine(16, 3, 16, 29);
    p.drawLine(3, 16, 29, 16);
    p.setPen(palette_qcolor(12));
    p.drawArc(QRect(-10, 3, 40, 26), 60 * 16, 240 * 16); // a zone circle
    p.drawArc(QRect(2, -10, 26, 40), -30 * 16, 240 * 16);
    p.setPen(palette_qcolor(0));
    p.setBrush(palette_qcolor(0));
    p.drawRect(15, 15, 2, 2); // the centre pole
    p.restore();
}

QImage icon_image() {
    QImage image(kIconSize, kIconSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    paint_icon(p);
    p.end();

    QList<QRgb> table;
    for (int i = 0; i < int(palette.size()); ++i)
        table.append(palette_qcolor(i).rgb());
    return image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

QImage icon_image(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(double(size) / kIconSize, double(size) / kIconSize);
    paint_icon(p);
    p.end();
    return image;
}

QIcon window_icon() {
    return QIcon(QPixmap::fromImage(icon_image()));
}

} // namespace tamsel
