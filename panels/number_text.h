// Numbers in text boxes: the one reader and the one writer of every box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

/// The number at the start of a box's text: optional blanks, an optional sign, decimal digits
/// with a point as separator and an optional exponent; whatever follows (a line break, other
/// text) is ignored. Text that does not begin with a number gives 0. Text whose number is not
/// finite ("1e400", "nan", "inf") gives no value: the caller refuses it.
std::optional<double> read_box_number(std::string_view text);

/// The shortest ordinary decimal text that reads back to the same double (1, -1, 2.5, 0.09).
/// -0 is shown as 0.
std::string box_text(double value);

} // namespace tamsel
