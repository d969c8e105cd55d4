#pragma once

#include <string>
#include <string_view>

namespace cap {

// A number as the game writes it in sentences and stored fields: a blank or a minus sign, then
// at most 7 significant digits, no trailing zeros after the point and no 0 before the point of
// a number between -1 and 1 (" 8.76", ".118" becomes " .118", "-.5"). Amounts of 10,000,000
// and more keep plain digits (12345678 gives " 12345680").
std::string numberToText(float value);

// The general number format of the screen: numberToText with one trailing blank.
std::string formatNumber(float value);

// Reads a number back from text: leading blanks are skipped, the number ends at the first
// character that cannot belong to it, and text without a number reads as 0.
float textToNumber(std::string_view text);

// What a number becomes after a trip through its text: 7 significant digits.
float roundTripText(float value);

// An amount cut to whole dollars toward zero, as the screens show and keep it; a small negative
// amount becomes a plain 0, never "-0".
float wholeDollars(float amount);

}  // namespace cap
