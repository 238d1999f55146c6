/*
 * Tests print_form, which writes a double with a leading minus or space, no zero before the point,
 * and one trailing space. The first test compares fixed strings, including negative zero; the
 * second reads each text back and expects the exact same double.
 */
#include "poles/print_form.h"

#include <gtest/gtest.h>

#include <string>

namespace tamsel {
namespace {

TEST(PrintForm, SignOrSpaceBeforeOneSpaceAfter) {
    // Negative zero prints as " 0 ", with no minus sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1, " 1 "},           {-1, "-1 "},
        {0, " 0 "},           {-0.0, " 0 "},
        {0.09, " .09 "},      {-0.54, "-.54 "},
        {1.5, " 1.5 "},       {-2.25, "-2.25 "},
        {3, " 3 "},           {-3, "-3 "},
        {10, " 10 "},         {0.5, " .5 "},
        {-0.09, "-.09 "},     {1.09, " 1.09 "},
        {123456, " 123456 "}, {1e21, " 1000000000000000000000 "},
        {0.001, " .001 "},    {0.1 + 0.2, " .30000000000000004 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(print_form(c.value), c.text);
    }
}

TEST(PrintForm, ReadsBackToTheSameNumber) {
    for (double v : {0.09, -0.54, 1.0 / 3, -2.0 / 3, 12.34, 0.05, -99.99, 7.0}) {
        SCOPED_TRACE(v);
        std::string text = print_form(v);
        // At least a sign, one character and the trailing space, so the digits are never empty: "
        // .09 " gives ".09", read as 0.09.
        ASSERT_GE(text.size(), 3u);
        EXPECT_EQ(text.back(), ' ');
        const bool negative = text.front() == '-';
        // A leading point reads as "0." wherever the digits start.
        const std::string digits = text.substr(1, text.size() - 2);
        const double magnitude = std::stod(digits.front() == '.' ? '0' + digits : digits);
        EXPECT_EQ((negative ? -1 : 1) * magnitude, v);
    }
}

} // namespace
} // namespace tamsel
