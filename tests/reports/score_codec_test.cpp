/*
 * Tests the four-byte score encoding in both directions. A table of known values pins exact bytes.
 * Seeded random runs check that whole numbers round-trip and that any four bytes decode to a
 * finite value. Out-of-range inputs clamp instead of overflowing.
 */
#include "subsystems/reports/score_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>

#include "support/case_name.h"

namespace cap {
namespace {

// Pairs a value with the exact bytes expected of it, so encoding and decoding are checked against
// the same pair.
struct CodecCase {
    float value;
    ScoreBytes bytes;
};

// Lets gtest print a failing case as its value and bytes, such as "1 <-> 00 00 00 81".
void PrintTo(const CodecCase& c, std::ostream* os) {
    *os << c.value << " <->";
    for (const auto byte : c.bytes) {
        char hex[4];
        // Four chars hold the space, two hex digits and the terminator.
        std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned>(byte));
        *os << hex;
    }
}

class ScoreCodecTable : public ::testing::TestWithParam<CodecCase> {};

TEST_P(ScoreCodecTable, EncodesToTheStoredBytesAndBack) {
    const CodecCase& c = GetParam();
    EXPECT_EQ(encodeScore(c.value), c.bytes);
    // Comparing with the float widened to double shows that decoding returns the value exactly.
    EXPECT_EQ(decodeScore(c.bytes), static_cast<double>(c.value));
}

INSTANTIATE_TEST_SUITE_P(KnownNumbers, ScoreCodecTable,
                         ::testing::Values(CodecCase{0.0f, {0x00, 0x00, 0x00, 0x00}},
                                           CodecCase{1.0f, {0x00, 0x00, 0x00, 0x81}},
                                           CodecCase{500000.0f, {0x00, 0x24, 0x74, 0x93}},
                                           CodecCase{-1.0f, {0x00, 0x00, 0x80, 0x81}},
                                           CodecCase{0.5f, {0x00, 0x00, 0x00, 0x80}},
                                           CodecCase{10.0f, {0x00, 0x00, 0x20, 0x84}},
                                           CodecCase{16777215.0f, {0xFF, 0xFF, 0x7F, 0x98}},
                                           CodecCase{-812345.0f, {0x90, 0x53, 0xC6, 0x94}}),
                         [](const ::testing::TestParamInfo<CodecCase>& c) {
                             return test::numberName(c.param.value);
                         });

TEST(ScoreCodec, AZeroExponentIsZeroWhateverTheMantissa) {
    EXPECT_EQ(decodeScore({0xFF, 0xFF, 0xFF, 0x00}), 0.0);
    EXPECT_EQ(decodeScore({0x12, 0x34, 0x56, 0x00}), 0.0);
}

TEST(ScoreCodec, WholeNumbersAndTheirNegativesSurviveTheRoundTrip) {
    // A fixed seed draws the same sample each run, so a failing value reappears.
    std::mt19937 engine(20240601);
    // The bound is 2^24-1, the largest range in which a float holds every whole number exactly.
    std::uniform_int_distribution<int> whole(0, 16777215);
    for (int n = 0; n < 20000; ++n) {
        // The first thousand passes cover 0 to 999 in turn; the rest are random draws.
        const auto value = static_cast<float>(n < 1000 ? n : whole(engine));
        ASSERT_EQ(decodeScore(encodeScore(value)), static_cast<double>(value)) << value;
        // The negation is checked too, so the sign is tested for each value, including zero.
        ASSERT_EQ(decodeScore(encodeScore(-value)), -static_cast<double>(value)) << -value;
    }
    // Powers of two sit at the edges of the mantissa.
    for (int e = 0; e < 24; ++e) {
        // This gives 2^e for e from 0 to 23, and power - 1 runs from 0 up to 2^23-1.
        const float power = std::ldexp(1.0f, e);
        EXPECT_EQ(decodeScore(encodeScore(power)), static_cast<double>(power));
        EXPECT_EQ(decodeScore(encodeScore(power - 1)), static_cast<double>(power - 1));
    }
}

TEST(ScoreCodec, AnyFourBytesDecodeToAFiniteNumber) {
    std::mt19937 engine(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = 0; n < 100000; ++n) {
        const ScoreBytes bytes{
            static_cast<std::uint8_t>(byte(engine)), static_cast<std::uint8_t>(byte(engine)),
            static_cast<std::uint8_t>(byte(engine)), static_cast<std::uint8_t>(byte(engine))};
        const double value = decodeScore(bytes);
        ASSERT_TRUE(std::isfinite(value));
        // What the table shows must also fit a float.
        ASSERT_TRUE(std::isfinite(static_cast<float>(value)));
    }
    // These two patterns are checked directly, since random draws may never produce them.
    EXPECT_TRUE(std::isfinite(static_cast<float>(decodeScore({0xFF, 0xFF, 0x7F, 0xFF}))));
    EXPECT_TRUE(std::isfinite(static_cast<float>(decodeScore({0xFF, 0xFF, 0xFF, 0xFF}))));
}

TEST(ScoreCodec, NumbersOutsideTheStoredRangeStayFinite) {
    // NaN and a value too small to store both encode as the bytes of zero.
    EXPECT_EQ(encodeScore(std::nanf("")), (ScoreBytes{0, 0, 0, 0}));
    EXPECT_EQ(encodeScore(1e-39f), (ScoreBytes{0, 0, 0, 0}));  // below the smallest exponent
    // Infinity clamps to a finite value above 1e38, and negative infinity to one below -1e38.
    const double largest = decodeScore(encodeScore(INFINITY));
    EXPECT_TRUE(std::isfinite(largest));
    EXPECT_GT(largest, 1e38);
    EXPECT_LT(decodeScore(encodeScore(-INFINITY)), -1e38);
}

}  // namespace
}  // namespace cap
