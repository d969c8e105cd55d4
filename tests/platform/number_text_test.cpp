/*
 * Checks the conversions between floats and their text. numberToText writes a leading blank for
 * values that are not negative, up to seven significant digits and no trailing zeros, and
 * formatNumber adds one trailing blank. textToNumber reads the leading number of a string and
 * gives 0 when there is none, and roundTripText sends a value through its text and back. The cases
 * are parameterised, with helpers that turn each input into a test name googletest accepts.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <iomanip>
#include <ostream>
#include <string>
#include <string_view>

namespace cap {
namespace {

// A test name made of the characters of a number or its text: "-.5" reads MinusPoint5.
std::string nameOf(std::string_view text) {
    // Test names take only letters, digits and underscores, so signs, points and blanks become
    // words.
    std::string name;
    for (const char ch : text) {
        switch (ch) {
            case ' ':
                name += "Blank";
                break;
            case '-':
                name += "Minus";
                break;
            case '+':
                name += "Plus";
                break;
            case '.':
                name += "Point";
                break;
            case 'e':
                name += "E";
                break;
            default:
                name += ch;
        }
    }
    // Empty text would give an empty name, which googletest rejects.
    return name.empty() ? "Empty" : name;
}

struct TextCase {
    float value;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << "numberToText(" << std::setprecision(9) << c.value << ") == \"" << c.text << "\"";
}

// The shortest text that reads back as the value itself, so each case is named by its input.
std::string textCaseName(const ::testing::TestParamInfo<TextCase>& textCase) {
    char buffer[32];
    // With no format given, to_chars writes the shortest text that reads back as the same float,
    // so 0.118f names its case 0Point118 and -0.0f names it Minus0.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, textCase.param.value).ptr;
    return nameOf(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

class NumberToTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberToTextTest, WritesSevenSignificantDigitsWithoutTrailingZeros) {
    EXPECT_EQ(numberToText(GetParam().value), GetParam().text);
    EXPECT_EQ(formatNumber(GetParam().value), std::string(GetParam().text) + " ");
}

INSTANTIATE_TEST_SUITE_P(
    Examples, NumberToTextTest,
    ::testing::Values(TextCase{8.76f, " 8.76"}, TextCase{13.47f, " 13.47"}, TextCase{9.5f, " 9.5"},
                      TextCase{9.0f, " 9"}, TextCase{0.118f, " .118"}, TextCase{4300, " 4300"},
                      TextCase{-125, "-125"}, TextCase{0, " 0"}, TextCase{-0.0f, " 0"},
                      TextCase{-0.5f, "-.5"}, TextCase{12345678, " 12345680"},
                      TextCase{9999999, " 9999999"}, TextCase{1234567.5f, " 1234568"},
                      TextCase{1e7f, " 10000000"}, TextCase{105000, " 105000"},
                      TextCase{1234.56f, " 1234.56"}, TextCase{-760, "-760"},
                      TextCase{0.01f, " .01"}, TextCase{1.5e16f, " 1.5E+16"}),
    textCaseName);

struct ParseCase {
    const char* text;
    float value;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << "textToNumber(\"" << c.text << "\") == " << std::setprecision(9) << c.value;
}

class TextToNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TextToNumberTest, ReadsTheLeadingNumber) {
    EXPECT_FLOAT_EQ(textToNumber(GetParam().text), GetParam().value);
}

// Reading stops at the first character that cannot continue the number, so "12X" gives 12, while
// "inf", "nan" and "0x10" all give 0.
INSTANTIATE_TEST_SUITE_P(Examples, TextToNumberTest,
                         ::testing::Values(ParseCase{" 13.4", 13.4f}, ParseCase{" 8.76", 8.76f},
                                           ParseCase{"", 0}, ParseCase{"   ", 0},
                                           ParseCase{" .118", 0.118f}, ParseCase{"-125", -125},
                                           ParseCase{"12X", 12}, ParseCase{"X12", 0},
                                           ParseCase{" 1.5E+16", 1.5e16f}, ParseCase{"-.5", -0.5f},
                                           ParseCase{"inf", 0}, ParseCase{"nan", 0},
                                           ParseCase{"0x10", 0}),
                         [](const ::testing::TestParamInfo<ParseCase>& parseCase) {
                             return nameOf(parseCase.param.text);
                         });

TEST(NumberTextRoundTrip, KeepsSevenSignificantDigits) {
    // 12345678 comes back as 12345680 because the text keeps only seven significant digits;
    // 78603.23f already fits in seven and is unchanged.
    EXPECT_EQ(roundTripText(12345678), 12345680.0f);
    EXPECT_EQ(roundTripText(78603.23f), 78603.23f);
    // Cutting the text of a rate to five characters, as the economy does, cuts its digits.
    EXPECT_EQ(textToNumber(numberToText(13.47f).substr(0, 5)), 13.4f);
}

}  // namespace
}  // namespace cap
