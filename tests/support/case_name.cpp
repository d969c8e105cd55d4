/*
 * Turns free text and floats into test-case names made only of letters, digits and underscores.
 * caseName walks the description once, capitalising the first character of each run of letters and
 * digits and dropping every other character. numberName writes a float in fixed notation and
 * spells out its sign and decimal point.
 */
#include "support/case_name.h"

#include <cctype>
#include <charconv>

namespace cap::test {

namespace {
bool isWordCharacter(char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) != 0;
}
bool isDigit(char ch) {
    return std::isdigit(static_cast<unsigned char>(ch)) != 0;
}
}  // namespace

std::string caseName(std::string_view description) {
    std::string name;
    bool wordStarts = true;
    for (const char ch : description) {
        if (!isWordCharacter(ch)) {
            wordStarts = true;
            continue;
        }
        // Without the underscore, neighbouring numbers such as "50" and "60" would merge into
        // "5060". Only a digit that follows a digit gets one, so "at 8" still gives "At8".
        if (wordStarts && !name.empty() && isDigit(name.back()) && isDigit(ch)) name += '_';
        name += wordStarts ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        wordStarts = false;
    }
    return name.empty() ? "Empty" : name;
}

std::string numberName(float value) {
    char buffer[64];  // the widest float written out in full, -1e-45, takes 48
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    std::string name;
    for (const char* ch = buffer; ch != end; ++ch) {
        if (*ch == '-') {
            name += "Minus";
        } else if (*ch == '.') {
            name += '_';
        } else {
            name += *ch;
        }
    }
    return name;
}

}  // namespace cap::test
