// libFuzzer target: the number reader and writer of the text boxes.
//
// Whatever the user types into h, k, l or Map径, the reading is either a refusal or a finite
// number that is not -0; a number that reads back is shown by a text that reads back to
// exactly it; what follows a line break after the number does not change it; and where the
// text (in ASCII form: full-width digits and signs as their ASCII ones) is an ordinary decimal
// number in the range of normal doubles, the reading is the C library's correctly rounded one.
#include "panels/number_text.h"

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fault(const char* what, std::string_view text) {
    std::fprintf(stderr, "box number: %s for input of %zu bytes\n", what, text.size());
    std::abort();
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// The text is blanks, an optional sign and a decimal mantissa: strtod reads the same number
// (unless the mantissa begins 0x, which strtod reads as hexadecimal and the box as 0).
bool plain_decimal_start(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        return false;
    if (i < text.size() && digit(text[i]))
        return true;
    return i + 1 < text.size() && text[i] == '.' && digit(text[i + 1]);
}

void check_round_trip(double value, std::string_view input) {
    const std::string shown = tamsel::box_text(value);
    const std::optional<double> back = tamsel::read_box_number(shown);
    if (!back || *back != value)
        fault("the text shown does not read back to the value", input);
    // The box may end in a line break after the number (Enter in a multi-line box).
    const std::optional<double> with_break = tamsel::read_box_number(shown + "\r\n");
    if (!with_break || *with_break != value)
        fault("the text shown with a line break reads differently", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> value = tamsel::read_box_number(text);

    if (value) {
        if (!std::isfinite(*value))
            fault("a non-finite reading", text);
        if (*value == 0 && std::signbit(*value))
            fault("-0 read as -0", text);
        check_round_trip(*value, text);
    }

    // What follows a line break after the text does not change the reading, as long as the
    // text holds something other than blanks (blanks before a number are skipped, line breaks
    // and ideographic spaces included).
    const std::string ascii = tamsel::ascii_number_form(text);
    bool has_non_blank = false;
    for (char c : ascii)
        has_non_blank |= !blank(c);
    if (has_non_blank) {
        const std::optional<double> followed = tamsel::read_box_number(text + "\n1234");
        if (followed.has_value() != value.has_value() || (value && *followed != *value))
            fault("text after a line break changed the reading", text);
    }

    // Full-width forms read as their ASCII ones: the text in ASCII form reads the same.
    const std::optional<double> ascii_value = tamsel::read_box_number(ascii);
    if (ascii_value.has_value() != value.has_value() || (value && *ascii_value != *value))
        fault("the ASCII form of the text reads differently", text);

    // Differential: an ordinary decimal number, in the C locale, as strtod reads it. Only
    // readings in the normal range are compared (the box reads a value below the smallest
    // normal double as 0, and a tiny subnormal is no index anyone types).
    if (plain_decimal_start(ascii) && ascii.find('\0') == std::string::npos) {
        errno = 0;
        char* end = nullptr;
        const double reference = std::strtod(ascii.c_str(), &end);
        const bool overflow = errno == ERANGE && std::isinf(reference);
        if (overflow) {
            if (value)
                fault("a number too large for a double was not refused", text);
        } else if (std::fabs(reference) >= DBL_MIN) {
            if (!value || *value != reference + 0.0)
                fault("the reading differs from strtod", text);
        } else if (value && std::fabs(*value) >= DBL_MIN) {
            fault("a tiny number read as a large one", text);
        }
    }

    // Any finite double taken from the input's bytes is shown by a text that reads back to it.
    if (size >= sizeof(double)) {
        double raw = 0;
        __builtin_memcpy(&raw, data, sizeof raw);
        if (std::isfinite(raw))
            check_round_trip(raw + 0.0, text);
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C");
    return 0;
}
