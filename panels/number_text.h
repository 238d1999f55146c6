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

/// A box's text as read_box_number reads it, and whether the text was a number alone: false
/// for a word (read as 0) or a number followed by something other than blanks ("2x" read as
/// 2), so that the caller can say what was read.
struct BoxReading {
    std::optional<double> value;
    bool alone = true; ///< a number with nothing but blanks around it
    bool word = false; ///< no number began the text: it reads as 0
};
BoxReading read_box(std::string_view text);

/// Magnitudes from kPlainDecimalLow up to (not including) kPlainDecimalHigh are shown as
/// ordinary decimals; others with an exponent.
inline constexpr double kPlainDecimalLow = 1e-4;
inline constexpr double kPlainDecimalHigh = 1e15;

/// The shortest text that reads back to the same double: ordinary decimal text (1, -1, 2.5,
/// 0.09, 100000, 0.0001) for magnitudes in [kPlainDecimalLow, kPlainDecimalHigh), the exponent
/// form (1e+15, 1e-05) outside. -0 is shown as 0.
std::string box_text(double value);

/// An index within this distance of a whole number is written as that number.
inline constexpr double kWholeIndexTolerance = 1e-9;
/// The decimals an index box shows at most.
inline constexpr int kIndexDecimals = 4;

/// The text of an index box (h, k, l), as a crystallographer reads an index: a value within
/// kWholeIndexTolerance of a whole number as that number ("1" for 0.99999999994), any other to
/// at most kIndexDecimals decimals ("0.2973" for 0.29729…, "0.5"), the exponent form where those
/// would round it to a whole number (3e-05) or where box_text uses it. The state keeps the
/// value itself.
std::string index_box_text(double value);

} // namespace tamsel
