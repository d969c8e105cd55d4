#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace cap {
namespace {

struct GlyphCase {
    std::uint8_t code;
    char32_t unicode;
    char ascii;
};

// The codes the game draws (8, 205, 219, 220), the blanks, and samples from each range.
constexpr GlyphCase glyphCases[] = {
    {0, U' ', ' '},        {32, U' ', ' '},       {1, U'\u263A', 'o'},   {8, U'\u25D8', 'o'},
    {13, U'\u266A', 'd'},  {27, U'\u2190', '<'},  {31, U'\u25BC', 'v'},  {'$', U'$', '$'},
    {'~', U'~', '~'},      {127, U'\u2302', '^'}, {128, U'\u00C7', 'C'}, {130, U'\u00E9', 'e'},
    {156, U'\u00A3', 'L'}, {179, U'\u2502', '|'}, {196, U'\u2500', '-'}, {201, U'\u2554', '+'},
    {205, U'\u2550', '='}, {219, U'\u2588', '#'}, {220, U'\u2584', '_'}, {225, U'\u00DF', 'B'},
    {227, U'\u03C0', 'p'}, {254, U'\u25A0', '#'}, {255, U'\u00A0', ' '},
};

TEST(Cp437, GlyphsAndStandIns) {
    for (const GlyphCase& c : glyphCases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(cp437ToUnicode(c.code), c.unicode);
        EXPECT_EQ(cp437ToAscii(c.code), c.ascii);
    }
}

TEST(Cp437, EveryCodeHasItsOwnGlyphAndAPrintableStandIn) {
    std::set<char32_t> seen;
    for (int code = 1; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        if (code != 32) seen.insert(cp437ToUnicode(c));
        const char ascii = cp437ToAscii(c);
        EXPECT_GE(ascii, ' ') << code;
        EXPECT_LE(ascii, '~') << code;
    }
    // 254 glyphs besides the two blanks, none shared: a shifted table row would repeat one.
    EXPECT_EQ(seen.size(), 254u);
}

TEST(Cp437, TypedCharactersMapBackToTheirCodes) {
    for (int code = 32; code < 256; ++code) {
        if (code == 127) continue;  // the house glyph is no typed character
        const auto c = static_cast<std::uint8_t>(code);
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(c)), c) << code;
    }
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign is not on the PC
    EXPECT_EQ(unicodeToCp437(U'\t'), std::nullopt);
}

TEST(Cp437, TextBecomesUtf8) {
    EXPECT_EQ(cp437ToUtf8("A\xCD\xDB\xDC\x08"), "A\u2550\u2588\u2584\u25D8");
    EXPECT_EQ(cp437ToUtf8(std::string_view("\x00\x82", 2)), " \u00E9");
}

}  // namespace
}  // namespace cap
