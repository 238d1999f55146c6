#include "panels/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace tamsel {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Decimal order of magnitude of a mantissa (digits with an optional point) times 10^exponent,
// good enough to tell an overflowing reading from an underflowing one. The mantissa holds at
// least one non-zero digit.
long long decimal_magnitude(std::string_view mantissa, long long exponent) {
    const std::size_t point = mantissa.find('.');
    const std::size_t int_end = point == std::string_view::npos ? mantissa.size() : point;
    for (std::size_t i = 0; i < int_end; ++i) {
        if (mantissa[i] != '0')
            return static_cast<long long>(int_end - i) + exponent;
    }
    long long zeros = 0;
    for (std::size_t i = int_end + 1; i < mantissa.size(); ++i) {
        if (mantissa[i] != '0')
            break;
        ++zeros;
    }
    return -zeros + exponent;
}

/// The full-width forms a box reads as ASCII, in UTF-8.
struct WideForm {
    std::string_view utf8;
    char ascii;
};
constexpr std::array<WideForm, 17> kWideForms{{
    {"\xEF\xBC\x90", '0'},
    {"\xEF\xBC\x91", '1'},
    {"\xEF\xBC\x92", '2'},
    {"\xEF\xBC\x93", '3'},
    {"\xEF\xBC\x94", '4'},
    {"\xEF\xBC\x95", '5'},
    {"\xEF\xBC\x96", '6'},
    {"\xEF\xBC\x97", '7'},
    {"\xEF\xBC\x98", '8'},
    {"\xEF\xBC\x99", '9'},
    {"\xEF\xBC\x8B", '+'}, // ＋
    {"\xEF\xBC\x8D", '-'}, // －
    {"\xE3\x83\xBC", '-'}, // ー: where a minus may stand it is one; elsewhere it ends the number
    {"\xEF\xBC\x8E", '.'}, // ．
    {"\xEF\xBD\x85", 'e'}, // ｅ
    {"\xEF\xBC\xA5", 'E'}, // Ｅ
    {"\xE3\x80\x80", ' '}, // ideographic space
}};

} // namespace

std::string ascii_number_form(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos]);
        const WideForm* form = nullptr;
        if (c == 0xE3 || c == 0xEF) {
            for (const WideForm& f : kWideForms) {
                if (text.substr(pos, f.utf8.size()) == f.utf8) {
                    form = &f;
                    break;
                }
            }
        }
        if (form) {
            out += form->ascii;
            pos += form->utf8.size();
        } else {
            out += text[pos];
            ++pos;
        }
    }
    return out;
}

BoxReading read_box(std::string_view typed) {
    const std::string ascii = ascii_number_form(typed);
    const std::string_view text = ascii;
    std::size_t pos = 0;
    while (pos < text.size() && is_blank(text[pos]))
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Only the syntax of a decimal number counts: a word ("nan", "inf", "information") is
    // text that does not begin with a number and reads as 0 like any other word.
    // Mantissa: digits, optionally a point and more digits; at least one digit in all.
    const std::size_t mantissa_begin = pos;
    std::size_t digits = 0;
    while (pos < text.size() && is_digit(text[pos])) {
        ++pos;
        ++digits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && is_digit(text[pos])) {
            ++pos;
            ++digits;
        }
    }
    if (digits == 0)
        return {0.0, false, true};
    const std::size_t mantissa_end = pos;

    // Exponent: e or E, an optional sign and at least one digit; otherwise not part of it.
    long long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t p = pos + 1;
        bool exp_negative = false;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
            exp_negative = text[p] == '-';
            ++p;
        }
        if (p < text.size() && is_digit(text[p])) {
            while (p < text.size() && is_digit(text[p])) {
                if (exponent < 1'000'000'000)
                    exponent = exponent * 10 + (text[p] - '0');
                ++p;
            }
            if (exp_negative)
                exponent = -exponent;
            pos = p;
        }
    }

    const std::string_view number = text.substr(mantissa_begin, pos - mantissa_begin);
    bool alone = true; // nothing but blanks after the number
    for (std::size_t p = pos; p < text.size(); ++p)
        alone = alone && is_blank(text[p]);
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        const std::string_view mantissa =
            text.substr(mantissa_begin, mantissa_end - mantissa_begin);
        if (decimal_magnitude(mantissa, exponent) > 0)
            return {std::nullopt, alone}; // too large for a double
        value = 0;                        // too small: it reads as zero
    } else if (result.ec != std::errc() || !std::isfinite(value)) {
        return {std::nullopt, alone};
    }
    if (negative)
        value = -value;
    return {value + 0.0, alone}; // -0 reads as 0
}

std::optional<double> read_box_number(std::string_view text) {
    return read_box(text).value;
}

std::string index_box_text(double value) {
    const double whole = std::round(value);
    if (!std::isfinite(value) || std::fabs(value - whole) <= kWholeIndexTolerance)
        return box_text(whole + 0.0);
    if (std::fabs(value) >= kPlainDecimalHigh)
        return box_text(value);
    // At most four decimals, without the zeros that would end them; a value that those round
    // to a whole number keeps its own form, so that it never reads as one.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, kIndexDecimals);
    std::string text(buffer.data(), result.ptr);
    while (text.ends_with('0'))
        text.pop_back();
    if (text.ends_with('.'))
        return box_text(value);
    return text;
}

std::string box_text(double value) {
    if (value == 0)
        return "0"; // also for -0
    // The shortest text in the chosen form that reads back to the same double: ordinary
    // decimals where they stay short enough to read, an exponent beyond.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude >= kPlainDecimalLow && magnitude < kPlainDecimalHigh;
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    return std::string(buffer.data(), result.ptr);
}

} // namespace tamsel
