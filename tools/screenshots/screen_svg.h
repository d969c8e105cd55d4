#pragma once

#include <string>

#include "platform/screen.h"

namespace cap::pictures {

// The 16 colours of the PC text screen, as "#RRGGBB".
const char* pcColour(int colour);

// The screen as an SVG picture: every cell in its colours with its code-page-437 glyph, the
// border colour as a margin around it, blinking text blinking. Cells are 10 x 18 pixels. The
// line and block characters are drawn as shapes, so they join up whatever the font.
std::string screenToSvg(const Screen& screen);

}  // namespace cap::pictures
