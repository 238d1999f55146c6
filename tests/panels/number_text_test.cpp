#include "panels/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tamsel {
namespace {

struct Reading {
    const char* what;
    std::string text;
    std::optional<double> value; ///< nullopt: refused as non-finite
};

TEST(ReadBoxNumber, ReadsTheNumberAtTheStartOfTheText) {
    const Reading table[] = {
        {"whole", "2", 2},
        {"negative", "-1", -1},
        {"plus sign", "+3", 3},
        {"fraction", "0.5", 0.5},
        {"no leading zero", ".25", 0.25},
        {"trailing point", "7.", 7},
        {"blanks before", "  \t12.5", 12.5},
        {"line break after", "2\r\n", 2},
        {"line break before", "\r\n4", 4},
        {"text after", "3abc", 3},
        {"second number ignored", "1 2", 1},
        {"exponent", "1.5e2", 150},
        {"negative exponent", "25E-1", 2.5},
        {"incomplete exponent is text", "4e", 4},
        {"exponent sign without digits", "4e+x", 4},
        {"empty", "", 0},
        {"letters", "abc", 0},
        {"point alone", ".", 0},
        {"sign alone", "-", 0},
        {"blank between sign and digits", "- 5", 0},
        {"underflow reads as zero", "1e-400", 0},
        {"subnormal", "1e-310", 1e-310},
        {"overflow", "1e400", std::nullopt},
        {"negative overflow", "-2e308", std::nullopt},
        {"word nan reads 0", "nan", 0},
        {"word NaN reads 0", "NaN", 0},
        {"word inf reads 0", "inf", 0},
        {"minus inf reads 0", "-inf", 0},
        {"Infinity reads 0", "Infinity", 0},
        {"word beginning inf", "information", 0},
        {"word beginning nan", "nano", 0},
        {"word then number", "nan5", 0},
        {"hexadecimal is a 0 and text", "0x10", 0},
        {"number then word", "12inf", 12},
        {"huge exponent", "1e99999999999999999999", std::nullopt},
        {"tiny exponent", "1e-99999999999999999999", 0},
    };
    for (const Reading& row : table) {
        SCOPED_TRACE(row.what);
        const std::optional<double> got = read_box_number(row.text);
        ASSERT_EQ(got.has_value(), row.value.has_value());
        if (got) {
            EXPECT_EQ(*got, *row.value);
            EXPECT_FALSE(std::signbit(*got) && *got == 0) << "-0 must read as 0";
        }
    }
}

// Japanese input methods often type full width; the box reads what it shows.
TEST(ReadBoxNumber, ReadsFullWidthFormsAsTheirAsciiOnes) {
    const Reading table[] = {
        {"full-width digit", "２", 2},
        {"full-width digits and point", "１２．５", 12.5},
        {"full-width minus", "－１", -1},
        {"long-vowel mark as minus", "ー３", -3},
        {"long-vowel mark in the exponent", "２ｅー２", 0.02},
        {"full-width plus", "＋７", 7},
        {"full-width exponent letters", "１Ｅ３", 1000},
        {"mixed widths", "1２.５", 12.5},
        {"ideographic space before", "　５", 5},
        {"ideographic space between sign and digits", "－　５", 0},
        {"line break after", "４\r\n", 4},
        {"long-vowel mark after the number ends it", "５ー", 5},
        {"long-vowel mark in a word", "データ", 0},
        {"other full-width text", "ａｂｃ", 0},
        {"full-width overflow", "１ｅ４００", std::nullopt},
    };
    for (const Reading& row : table) {
        SCOPED_TRACE(row.what);
        const std::optional<double> got = read_box_number(row.text);
        ASSERT_EQ(got.has_value(), row.value.has_value());
        if (got) {
            EXPECT_EQ(*got, *row.value);
        }
    }
    // Everything but the listed forms passes unchanged, bytes of broken UTF-8 included.
    EXPECT_EQ(ascii_number_form("ｈ＝２、\xEF\xBC"), "ｈ＝2、\xEF\xBC");
}

TEST(ReadBoxNumber, FiveThousandDigits) {
    // A fraction of 5000 threes reads as the double nearest 1/3.
    const std::string thirds = "0." + std::string(4998, '3');
    ASSERT_EQ(thirds.size(), 5000u);
    EXPECT_EQ(read_box_number(thirds), 1.0 / 3.0);
    // 5000 digits before the point are far beyond any double: refused.
    EXPECT_EQ(read_box_number("1" + std::string(4999, '0')), std::nullopt);
    // 5000 zeros after the point and then a digit are far below any double: zero.
    EXPECT_EQ(read_box_number("0." + std::string(5000, '0') + "1"), 0.0);
    // Leading zeros do not count towards the size.
    EXPECT_EQ(read_box_number(std::string(5000, '0') + "12.5"), 12.5);
}

TEST(BoxText, WhatABoxShowsReadsBackToTheSameNumber) {
    struct Shown {
        double value;
        const char* text; ///< the exact text where it matters; nullptr: only the round trip
    };
    const Shown table[] = {
        {1, "1"},
        {-1, "-1"},
        {2.5, "2.5"},
        {0.09, "0.09"},
        {-0.09, "-0.09"},
        {0.54, "0.54"},
        {20, "20"},
        {12.5, "12.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {1.0 / 3.0, nullptr},
        {0.1 + 0.2, nullptr},
        {100000, "100000"},
        {-250000, "-250000"},
        {0.0001, "0.0001"},
        {-0.00025, "-0.00025"},
        {123456.789, "123456.789"},
        {999999999999999, "999999999999999"},
        {1e15, "1e+15"},
        {0.00001, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {1e21, "1e+21"},
        {1e-7, "1e-07"},
        {std::numeric_limits<double>::max(), nullptr},
        {-std::numeric_limits<double>::max(), nullptr},
        {std::numeric_limits<double>::denorm_min(), nullptr},
        {std::numeric_limits<double>::min(), nullptr},
    };
    for (const Shown& row : table) {
        SCOPED_TRACE(row.value);
        const std::string text = box_text(row.value);
        if (row.text) {
            EXPECT_EQ(text, row.text);
        }
        const std::optional<double> back = read_box_number(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, row.value) << text;
    }
}

TEST(BoxText, PlainDecimalsInsideTheRangeAndExponentsOutside) {
    // Each edge of the plain range and its neighbours one double away, with powers of ten and
    // values of many digits in between: inside the range the text has no exponent, outside it
    // has one, and every text reads back to its value.
    const double low = kPlainDecimalLow, high = kPlainDecimalHigh;
    struct Edge {
        double value;
        bool plain;
    };
    std::vector<Edge> table = {
        {low, true},
        {std::nextafter(low, 1.0), true},
        {std::nextafter(low, 0.0), false},
        {high, false},
        {std::nextafter(high, 0.0), true},
        {std::nextafter(high, 2 * high), false},
        {1e-3 / 3.0, true},
        {2e14 / 3.0, true},
    };
    for (int e = -8; e <= 18; ++e) {
        const double value = 1.2345678901234567 * std::pow(10.0, e);
        table.push_back({value, value >= low && value < high});
    }
    for (const Edge& row : table) {
        for (double value : {row.value, -row.value}) {
            SCOPED_TRACE(value);
            const std::string text = box_text(value);
            EXPECT_EQ(text.find_first_of("eE") == std::string::npos, row.plain) << text;
            EXPECT_EQ(read_box_number(text), value) << text;
        }
    }
}

} // namespace
} // namespace tamsel
