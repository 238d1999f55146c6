// Tamsel: the standard stereographic projection of a crystal.
#include "app/paint/fonts.h"
#include "app/paint/output_files.h"
#include "app/paint/program_start.h"
#include "app/widgets/translations.h"
#include "app/window/command_line.h"
#include "app/window/form1stereo.h"

#include <QApplication>
#include <QTimer>

#include <memory>

int main(int argc, char* argv[]) {
    tamsel::open_missing_standard_descriptors();
    if (const auto exit_code = tamsel::answer_command_line(argc, argv))
        return *exit_code;
    tamsel::begin_qt_start("tamsel", tamsel::no_display_reason());
    QApplication app(argc, argv);
    tamsel::end_qt_start();
    QApplication::setApplicationName(QStringLiteral("Tamsel"));
    QApplication::setApplicationVersion(QStringLiteral(TAMSEL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TAMSEL_APP_ID));
    tamsel::install_font_substitutions();
    tamsel::install_qt_translations(app);
    QApplication::setFont(tamsel::window_default_font());

    tamsel::Form1Stereo window;
    window.show();
    // A crystal file on the command line opens once the splash has given way to the layout, on
    // the crystal's standard projection.
    const QString file = tamsel::crystal_file_argument(QCoreApplication::arguments());
    if (!file.isEmpty())
        QTimer::singleShot(tamsel::Form1Stereo::kSplashMilliseconds + 100, &window,
                           [&window, file] {
                               window.open_crystal_file_aside(file, tamsel::OpenedView::Standard);
                           });
    return QApplication::exec();
}
