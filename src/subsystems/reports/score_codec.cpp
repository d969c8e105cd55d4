/*
 * Converts a float score to the four-byte stored form and back: encodeScore splits the magnitude
 * into a fraction in [0.5, 1) and a power of two, biases the power and packs 24 fraction bits with
 * the sign in the top one, and decodeScore restores that leading 1 and scales back.
 */
#include "subsystems/reports/score_codec.h"

#include <cmath>
#include <limits>

namespace cap {
namespace {

constexpr int exponentBias = 128;
constexpr int mantissaBits = 24;
constexpr std::uint32_t signBit = 0x800000;
constexpr std::uint32_t mantissaMask = 0xFFFFFF;

ScoreBytes pack(bool negative, std::uint32_t mantissa, int exponent) {
    mantissa &= ~signBit;  // the leading 1 is implied; its place holds the sign
    if (negative) mantissa |= signBit;
    return {static_cast<std::uint8_t>(mantissa & 0xFF),
            static_cast<std::uint8_t>((mantissa >> 8) & 0xFF),
            static_cast<std::uint8_t>((mantissa >> 16) & 0xFF),
            static_cast<std::uint8_t>(exponent)};
}

}  // namespace

ScoreBytes encodeScore(float value) {
    if (std::isnan(value) || value == 0.0f) return {0, 0, 0, 0};
    const bool negative = std::signbit(value);
    if (std::isinf(value)) return pack(negative, mantissaMask, 255);

    // value = fraction * 2^exponent with the fraction in [0.5, 1): the stored form exactly.
    int exponent = 0;
    // For 1.0, frexp gives 0.5 and exponent 1, so stored is 129 and the mantissa is 0x800000,
    // whose top bit pack then clears.
    const double fraction = std::frexp(std::fabs(static_cast<double>(value)), &exponent);
    const int stored = exponent + exponentBias;
    // Exponent byte 0 is reserved for zero, so anything smaller becomes zero.
    if (stored < 1) return {0, 0, 0, 0};
    if (stored > 255) return pack(negative, mantissaMask, 255);
    // A float has 24 significant bits, so the scaled fraction is a whole number.
    const auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, mantissaBits));
    return pack(negative, mantissa, stored);
}

double decodeScore(const ScoreBytes& bytes) {
    const int stored = bytes[3];
    if (stored == 0) return 0.0;
    const std::uint32_t raw = static_cast<std::uint32_t>(bytes[0]) |
                              (static_cast<std::uint32_t>(bytes[1]) << 8) |
                              (static_cast<std::uint32_t>(bytes[2]) << 16);
    const bool negative = (raw & signBit) != 0;
    const double magnitude =
        std::ldexp(static_cast<double>(raw | signBit), stored - exponentBias - mantissaBits);
    return negative ? -magnitude : magnitude;
}

}  // namespace cap
