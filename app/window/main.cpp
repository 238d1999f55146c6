// Tamsel: the standard stereographic projection of a cubic crystal.
#include "app/qt/fonts.h"
#include "app/qt/translations.h"
#include "app/window/form1stereo.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamsel"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    tamsel::install_font_substitutions();
    tamsel::install_qt_translations(app);
    QApplication::setFont(tamsel::window_default_font());

    tamsel::Form1Stereo window;
    window.show();
    return QApplication::exec();
}
