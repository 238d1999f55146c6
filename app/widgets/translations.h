// Qt's own texts (context menus of boxes and scroll bars, buttons of file and message dialogs)
// in Japanese, like the rest of the window.
#pragma once

class QCoreApplication;

namespace tamsel {

/// Loads Qt's Japanese translations (Debian's qt6-translations-l10n) into `app`, whatever the
/// system's language. Returns false when they are not installed: Qt's texts stay in English.
/// Safe to call more than once.
bool install_qt_translations(QCoreApplication& app);

} // namespace tamsel
