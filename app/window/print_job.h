// Printing the page on the system's default printer (CUPS on Linux), or into a PDF file.
#pragma once

#include "state/projection_state.h"

#include <QString>

#include <functional>

class QWidget;

namespace tamsel {

enum class PrintWhat { Page, WulffNetOnly };

struct PrintOutcome {
    bool ok = false;
    QString message; ///< for the user, in Japanese, when !ok
};

/// Prints on the default printer. Whatever happens, the state is left as it was.
PrintOutcome print_on_default_printer(ProjectionState& st, PrintWhat what = PrintWhat::Page);

/// Writes the page as a PDF file at `path`, through a temporary file renamed into place, so
/// that no half-written file is ever left under that name.
PrintOutcome print_to_pdf_file(ProjectionState& st, const QString& path,
                               PrintWhat what = PrintWhat::Page);

/// The 印刷 button: prints; when that fails, tells the user why and offers to save the page as
/// a PDF file instead. The dialogs carry object names: the question "printFailedQuestion", the
/// file dialog "pdfSaveDialog", the message after a failed write "pdfWriteFailed".
void print_with_fallback(QWidget* parent, ProjectionState& st, PrintWhat what = PrintWhat::Page);

/// Asks where the PDF file goes: its path, or an empty string when the user cancels.
using PdfFileChooser = std::function<QString(QWidget* parent)>;
/// Puts `chooser` in place of the file dialog of print_with_fallback; an empty function brings
/// the dialog back.
void set_pdf_file_chooser(PdfFileChooser chooser);

} // namespace tamsel
