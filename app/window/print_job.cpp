#include "app/window/print_job.h"

#include "app/paint/figure_files.h"
#include "app/paint/printer_surface.h"
#include "panels/printing.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <optional>

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#define TAMSEL_HAVE_DLFCN 1
#endif

namespace tamsel {

namespace {

constexpr auto kDocumentName = "Tamsel Standard Stereographic Projection";
/// The PDF file stands in for the printer: its dots are those of Qt's print engine on the
/// default printer (1200 per inch), so that pens come out alike on both.
constexpr int kPdfResolution = 1200;

/// IPP status codes from 0x0400 on are client and server errors; below are successes.
constexpr int kFirstIppError = 0x0400;
/// The status libcups gives when it cannot reach the spooler at all (cupsd not running).
constexpr int kIppServiceUnavailable = 0x0502;

/// The spooler's answer to the last request of Qt's print engine, when it was an error whose
/// status `accept` takes.
///
/// Qt's CUPS engine submits the document when the painter ends and drops the spooler's answer;
/// it likewise drops the failure of its query for the printers. libcups keeps the last answer
/// per thread (cupsLastError), and the engine's libcups is already in the process, so it is read
/// from there. Empty when the answer is success, or when there is no libcups (another
/// platform's print engine).
template <class Accept> std::optional<QString> spooler_error(Accept accept) {
#ifdef TAMSEL_HAVE_DLFCN
    void* cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!cups)
        return std::nullopt;
    using LastError = int (*)();
    using LastErrorString = const char* (*)();
    const auto last_error = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
    const auto last_error_string =
        reinterpret_cast<LastErrorString>(dlsym(cups, "cupsLastErrorString"));
    std::optional<QString> error;
    if (last_error && accept(last_error())) {
        const char* text = last_error_string ? last_error_string() : nullptr;
        error = text && *text ? QString::fromLocal8Bit(text)
                              : QStringLiteral("IPP 0x%1").arg(last_error(), 4, 16, QChar('0'));
    }
    dlclose(cups);
    return error;
#else
    (void)accept;
    return std::nullopt;
#endif
}

/// What the spooler answered to the job that Qt's print engine has just handed over.
std::optional<QString> spooler_refusal() {
    return spooler_error([](int status) { return status >= kFirstIppError; });
}

/// Why no printer was found, when the reason is that the spooler does not answer.
std::optional<QString> spooler_unreachable() {
    return spooler_error([](int status) { return status == kIppServiceUnavailable; });
}

/// Draws the requested page on `surface`, which is open, and makes sure its document is
/// ended.
void draw_page(ProjectionState& st, PrinterSurface& surface, PrintWhat what) {
    if (what == PrintWhat::WulffNetOnly)
        print_wulff_net(st, surface);
    else
        print_page(st, surface);
    if (surface.is_open())
        surface.end_document();
}

PdfFileChooser& pdf_file_chooser() {
    static PdfFileChooser chooser;
    return chooser;
}

QString ask_pdf_file(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("PDF ファイルとして保存"), QDir::homePath(),
                       QStringLiteral("PDF ファイル (*.pdf)"));
    dialog.setObjectName(QStringLiteral("pdfSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(QStringLiteral("tamsel.pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void set_pdf_file_chooser(PdfFileChooser chooser) {
    pdf_file_chooser() = std::move(chooser);
}

PrintOutcome print_on_default_printer(ProjectionState& st, PrintWhat what) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty()) {
        // A stopped spooler lists no printer either; then the printer is not what is missing.
        if (const std::optional<QString> why = spooler_unreachable())
            return {false, QStringLiteral("既定のプリンターが見つかりません。印刷サービス（CUPS）が"
                                          "応答しません（%1）。印刷サービスを起動してから"
                                          "もう一度印刷してください。")
                               .arg(*why)};
        return {false, QStringLiteral("既定のプリンターが見つかりません。プリンターを設定してから"
                                      "もう一度印刷してください。")};
    }

    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QString::fromUtf8(kDocumentName));
    // Qt starts a page with margins of its own; the page's origin is the corner of what the
    // printer can print, so the margins shrink to the printer's own.
    QPageLayout layout = printer.pageLayout();
    layout.setMargins(layout.minimumMargins());
    printer.setPageLayout(layout);
    const QString name = info.printerName();

    PrinterSurface surface(printer);
    std::optional<QString> refusal;
    bool ended = false;
    surface.set_on_document_end([&](bool finished) {
        ended = finished;
        if (finished && !refusal)
            refusal = spooler_refusal();
    });
    if (!surface.begin())
        return {false, QStringLiteral("プリンター「%1」で印刷を始められませんでした。").arg(name)};

    draw_page(st, surface, what);

    if (!ended || !surface.ok())
        return {false,
                QStringLiteral("プリンター「%1」への印刷を終えられませんでした。").arg(name)};
    if (refusal)
        return {false, QStringLiteral("プリンター「%1」が印刷ジョブを受け付けませんでした（%2）。")
                           .arg(name, *refusal)};
    return {true, {}};
}

PrintOutcome print_to_pdf_file(ProjectionState& st, const QString& path, PrintWhat what) {
    const auto failure = [&](const QString& why) {
        return PrintOutcome{false,
                            QStringLiteral("PDF ファイル「%1」を保存できませんでした（%2）。")
                                .arg(QDir::toNativeSeparators(path), why)};
    };
    if (path.isEmpty())
        return failure(QStringLiteral("ファイル名がありません"));

    // The page is made in memory first, then written as every figure is: whole or not at
    // all, through a temporary file renamed into place.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    bool finished = false;
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(kPdfResolution);
        writer.setTitle(QString::fromUtf8(kDocumentName));
        writer.setCreator(QStringLiteral("Tamsel " TAMSEL_VERSION));
        // The page of the virtual PDF printer: A4, the whole sheet printable.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        PrinterSurface surface(writer);
        surface.set_on_document_end([&](bool done) { finished = done; });
        if (!surface.begin())
            return failure(QStringLiteral("PDF を作れませんでした"));
        draw_page(st, surface, what);
    }
    if (!finished || pdf.data().isEmpty())
        return failure(QStringLiteral("PDF を作れませんでした"));
    if (const auto problem = write_output(path, pdf.data()))
        return failure(japanese_reason(*problem));
    return {true, {}};
}

void print_with_fallback(QWidget* parent, ProjectionState& st, PrintWhat what) {
    const PrintOutcome printed = print_on_default_printer(st, what);
    if (printed.ok)
        return;

    QMessageBox question(QMessageBox::Warning, QStringLiteral("印刷"),
                         printed.message +
                             QStringLiteral("\n\n代わりに PDF ファイルとして保存しますか？"),
                         QMessageBox::Yes | QMessageBox::No, parent);
    question.setObjectName(QStringLiteral("printFailedQuestion"));
    question.setDefaultButton(QMessageBox::Yes);
    if (question.exec() != QMessageBox::Yes)
        return;

    const QString path = pdf_file_chooser() ? pdf_file_chooser()(parent) : ask_pdf_file(parent);
    if (path.isEmpty())
        return;

    const PrintOutcome saved = print_to_pdf_file(st, path, what);
    if (saved.ok)
        return;
    QMessageBox failed(QMessageBox::Critical, QStringLiteral("印刷"), saved.message,
                       QMessageBox::Ok, parent);
    failed.setObjectName(QStringLiteral("pdfWriteFailed"));
    failed.exec();
}

} // namespace tamsel
