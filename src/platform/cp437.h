#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cap {

// The characters of the PC text screen (code page 437) as a modern terminal shows them.

// The Unicode character the PC draws for a code. Codes 0 and 32 are blanks; the control codes
// 1 to 31 and 127 have their graphic glyphs (8 is the inverse bullet), as on the PC screen.
char32_t cp437ToUnicode(std::uint8_t code);

// A plain-ASCII look-alike for terminals that cannot show Unicode: accents dropped, box lines as
// '-', '|', '=' and '+', blocks as '#'.
char cp437ToAscii(std::uint8_t code);

// The code of a typed character when the PC has it (printable ASCII and the accented letters and
// symbols of codes 128 to 255); nothing for the rest.
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);

// The UTF-8 text of a string of code-page-437 codes.
std::string cp437ToUtf8(std::string_view codes);

}  // namespace cap
