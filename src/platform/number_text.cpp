/*
 * numberToText rounds a float to seven significant digits with printf's exponent form, trims
 * trailing zeros and places the point by the exponent. It uses plain digits for exponents from -8
 * to 15 and an E form beyond that. textToNumber copies the longest sign, digits, point and
 * exponent it can read into a string, parses it with strtod and clamps the result to float's
 * range. roundTripText runs a value through both.
 */
#include "platform/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace cap {
namespace {

// Plain digits cover every amount a game can reach; exponent form is kept for the absurd.
constexpr int largestPlainExponent = 15;
constexpr int smallestPlainExponent = -8;

}  // namespace

std::string numberToText(float value) {
    // NaN writes as zero.
    if (std::isnan(value)) return " 0";
    std::string text = value < 0 ? "-" : " ";
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude == 0.0) return " 0";
    if (std::isinf(magnitude)) return text + "1.701412E+38";

    // Seven significant digits, rounded, then rebuilt without trailing zeros.
    char buffer[32];
    // The buffer reads "d.dddddde+XX": the first digit at 0, six more from 2 and the exponent from
    // 9. For example, 0.118 gives "1.180000e-01", so the digits are "118" after trimming and the
    // exponent is -1.
    std::snprintf(buffer, sizeof buffer, "%.6e", magnitude);
    std::string digits;
    digits.push_back(buffer[0]);
    digits.append(buffer + 2, 6);
    const int exponent = std::atoi(buffer + 9);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int count = static_cast<int>(digits.size());

    if (exponent > largestPlainExponent || exponent < smallestPlainExponent) {
        text.push_back(digits[0]);
        if (count > 1) text.append(1, '.').append(digits, 1);
        char tail[8];
        // The sign is always shown with at least two digits, e.g. 1e16 gives " 1E+16".
        std::snprintf(tail, sizeof tail, "E%+03d", exponent);
        return text + tail;
    }
    // For example, 12345678 gives digits "1234568" with exponent 7, so one zero is added: "
    // 12345680".
    if (exponent >= count - 1) {
        text += digits + std::string(static_cast<std::size_t>(exponent - (count - 1)), '0');
    } else if (exponent >= 0) {
        // For example, 8.76 has exponent 0, so one digit goes before the point: " 8.76".
        const auto whole = static_cast<std::size_t>(exponent + 1);
        text.append(digits, 0, whole).append(1, '.').append(digits, whole);
    } else {
        // Appending piece by piece also keeps GCC 12's -Wrestrict quiet at -O3.
        text.append(1, '.').append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    }
    return text;
}

std::string formatNumber(float value) {
    return numberToText(value) + " ";
}

float textToNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string number;
    // A sign with no digits after it still reads as 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) number.push_back(text[i++]);
    bool anyDigit = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        number.push_back(text[i++]);
        anyDigit = true;
    }
    if (i < text.size() && text[i] == '.') {
        number.push_back(text[i++]);
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            number.push_back(text[i++]);
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0.0f;
    // An exponent letter needs a character after it. A letter without exponent digits is ignored
    // and the number stands as read ("5E" and "5Ex" both read 5). D is taken like E.
    if (i + 1 < text.size() &&
        (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent.push_back(text[j++]);
        bool exponentDigit = false;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            exponent.push_back(text[j++]);
            exponentDigit = true;
        }
        if (exponentDigit) number += exponent;
    }
    const double parsed = std::strtod(number.c_str(), nullptr);
    // Out of float range, or infinite from strtod, clamps to the largest float of that sign, e.g.
    // "-1E99" gives the lowest float.
    if (!std::isfinite(parsed) || std::fabs(parsed) > std::numeric_limits<float>::max()) {
        return parsed < 0 ? std::numeric_limits<float>::lowest()
                          : std::numeric_limits<float>::max();
    }
    return static_cast<float>(parsed);
}

// For example, one third comes back as .3333333.
float roundTripText(float value) {
    return textToNumber(numberToText(value));
}

float wholeDollars(float amount) {
    // "+ 0" turns the negative zero of std::trunc into a plain zero.
    return std::trunc(amount) + 0.0f;
}

}  // namespace cap
