#include "poles/print_form.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

namespace tamsel {

std::string print_form(double value) {
    std::string text = std::signbit(value) && value != 0 ? "-" : " ";
    const double magnitude = std::fabs(value);

    // Shortest digits that read back to the same number, never with an exponent; whole
    // numbers come out without a decimal point.
    char digits[400];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed);
    if (result.ec != std::errc{})
        return text + "? "; // not reached: the buffer holds any double in fixed notation
    std::string_view body(digits, static_cast<std::size_t>(result.ptr - digits));
    if (magnitude > 0 && magnitude < 1 && body.starts_with('0'))
        body.remove_prefix(1); // .09, not 0.09

    text += body;
    text += ' ';
    return text;
}

std::string overbar_form(long long value) {
    if (value >= 0)
        return print_form(static_cast<double>(value));
    std::string text = " ";
    // The magnitude as unsigned: the smallest long long has no positive counterpart.
    const unsigned long long magnitude = 0ULL - static_cast<unsigned long long>(value);
    for (const char digit : std::to_string(magnitude)) {
        text += digit;
        text += "\u0305";
    }
    text += ' ';
    return text;
}

} // namespace tamsel
