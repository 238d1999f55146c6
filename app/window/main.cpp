// Tamsel: the standard stereographic projection of a cubic crystal.
#include "app/qt/fonts.h"
#include "app/qt/translations.h"
#include "app/window/command_line.h"
#include "app/window/form1stereo.h"

#include <QApplication>
#include <QTimer>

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
    // A crystal file on the command line opens once the splash has given way to the layout.
    const QString file = tamsel::crystal_file_argument(QCoreApplication::arguments());
    if (!file.isEmpty())
        QTimer::singleShot(tamsel::Form1Stereo::kSplashMilliseconds + 100, &window,
                           [&window, file] { window.open_crystal_file(file); });
    return QApplication::exec();
}
