#pragma once

#include <array>
#include <cstdint>

namespace cap {

// A score as the high-score file stores it: four bytes. Byte 3 is the exponent with bias 128
// (0 means the number zero, whatever the other bytes hold); bytes 0 to 2 are a little-endian
// 24-bit mantissa 0.1mmm... in base 2, whose top bit carries the sign in place of the leading 1
// that every nonzero number has. The value is the mantissa times 2 to the (exponent - 128).
using ScoreBytes = std::array<std::uint8_t, 4>;

// Exact for every float of normal range, and so for every whole number below 16,777,216.
// Numbers too small to be stored become zero, numbers too large the largest of their sign and
// NaN becomes zero.
ScoreBytes encodeScore(float value);

// Any four bytes give a finite number: the stored range fits comfortably in a double.
double decodeScore(const ScoreBytes& bytes);

}  // namespace cap
