// Prints the Unicode characters the screen can show, one a line (U+XXXX), for the font subsetter:
// the page's font carries these glyphs and no others.
#include <cstdint>
#include <cstdio>
#include <set>

#include "platform/cp437.h"

int main() {
    std::set<char32_t> characters;
    for (int code = 0; code < 256; ++code)
        characters.insert(cap::cp437ToUnicode(static_cast<std::uint8_t>(code)));
    for (const char32_t ch : characters)
        std::printf("U+%04X\n", static_cast<unsigned>(ch));
    return 0;
}
