// Numbers in text boxes: the one reader and the one writer of every box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

/// `text` with the full-width forms that Japanese input methods type turned into their ASCII
/// ones: the digits ０–９, the signs ＋ and － (and ー, the long-vowel mark typed by the minus
/// key), the point ．, the exponent letters ｅ and Ｅ, and the ideographic space. Everything else
/// stays as it is.
std::string ascii_number_form(std::string_view text);

/// The number at the start of a box's text, read after ascii_number_form: optional blanks, an
/// optional sign, decimal digits with a point as separator and an optional exponent; whatever
/// follows (a line break, other text) is ignored. Text that does not begin with a number gives 0,
/// words included ("nan", "inf", "information": no message). A number too large for a double
/// ("1e400") gives no value: the caller refuses it.
std::optional<double> read_box_number(std::string_view text);

/// Magnitudes from kPlainDecimalLow up to (not including) kPlainDecimalHigh are shown as
/// ordinary decimals; others with an exponent.
inline constexpr double kPlainDecimalLow = 1e-4;
inline constexpr double kPlainDecimalHigh = 1e15;

/// The shortest text that reads back to the same double: ordinary decimal text (1, -1, 2.5,
/// 0.09, 100000, 0.0001) for magnitudes in [kPlainDecimalLow, kPlainDecimalHigh), the exponent
/// form (1e+15, 1e-05) outside. -0 is shown as 0.
std::string box_text(double value);

} // namespace tamsel
