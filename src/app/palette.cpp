/*
 * Sets the screen's colours for one kind of text, choosing between two sets by state.colorMonitor,
 * which the monitor question sets. Each named setter hands setMonitorColours a colour-monitor set
 * with a border and a monochrome set without one.
 */
#include "app/palette.h"

#include "app/game.h"

namespace cap {

void setMonitorColours(Game& game, ColourMonitorColours onColour, MonochromeColours onMonochrome) {
    if (game.state.colorMonitor) {
        game.screen.setColours(onColour.foreground, onColour.background, onColour.border);
    } else {
        // Only foreground and background are passed here; no border colour is given.
        game.screen.setColours(onMonochrome.foreground, onMonochrome.background);
    }
}

void setNormalColours(Game& game) {
    setMonitorColours(game, {colour::white, colour::blue, colour::blue},
                      {colour::grey, colour::black});
}

void setBalanceValueColours(Game& game) {
    setMonitorColours(game, {colour::grey, colour::blue, colour::blue},
                      {colour::grey, colour::black});
}

void setBoughtOfferColours(Game& game) {
    // On monochrome, bought offers and risk lines are drawn inverted, black on grey, against
    // normal text's grey on black.
    setMonitorColours(game, {colour::white, colour::red, colour::blue},
                      {colour::black, colour::grey});
}

void setRiskLineColours(Game& game) {
    setMonitorColours(game, {colour::lightCyan, colour::blue, colour::blue},
                      {colour::black, colour::grey});
}

}  // namespace cap
