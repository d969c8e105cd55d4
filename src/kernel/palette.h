#pragma once

namespace cap {

class Game;

// The colours of one role on either monitor: a colour monitor takes a foreground, a background
// and the border; a monochrome one two shades, and keeps the border it has.
struct ColourMonitorColours {
    int foreground;
    int background;
    int border;
};
struct MonochromeColours {
    int foreground;
    int background;
};
void setMonitorColours(const Game& game, ColourMonitorColours onColour,
                       MonochromeColours onMonochrome);

// The colours of the two palettes, by role. Each sets the colours in force on the screen.
void setNormalColours(const Game& game);        // (15, 1, 1) or (7, 0)
void setBalanceValueColours(const Game& game);  // (7, 1, 1) or the normal colours
void setBoughtOfferColours(const Game& game);   // (15, 4, 1) or (0, 7)
void setRiskLineColours(const Game& game);      // (11, 1, 1) or (0, 7)

}  // namespace cap
