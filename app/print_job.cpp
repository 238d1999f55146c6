/*
 * Printing entry points that set the output mode to "ds" and return a failure with a Japanese
 * message; the fallback path calls the default-printer one.
 */
#include "app/print_job.h"

namespace tamsel {

// Placeholder until the printer surface lands.
PrintOutcome print_on_default_printer(ProjectionState& st, PrintWhat) {
    st.out_mode = "ds";
    return {false, QStringLiteral("印刷できませんでした。")};
}

PrintOutcome print_to_pdf_file(ProjectionState& st, const QString&, PrintWhat) {
    st.out_mode = "ds";
    return {false, QStringLiteral("PDF ファイルを書けませんでした。")};
}

void print_with_fallback(QWidget*, ProjectionState& st, PrintWhat what) {
    print_on_default_printer(st, what);
}

} // namespace tamsel
