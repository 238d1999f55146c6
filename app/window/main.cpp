// Tamsel: the standard stereographic projection of a cubic crystal.
#include "app/qt/fonts.h"
#include "app/qt/translations.h"
#include "app/window/command_line.h"
#include "app/window/form1stereo.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (const auto exit_code = tamsel::answer_command_line(argc, argv))
        return *exit_code;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamsel"));
    QApplication::setApplicationVersion(QStringLiteral(TAMSEL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TAMSEL_APP_ID));
    tamsel::install_font_substitutions();
    tamsel::install_qt_translations(app);
    QApplication::setFont(tamsel::window_default_font());

    tamsel::Form1Stereo window;
    window.show();
    return QApplication::exec();
}
