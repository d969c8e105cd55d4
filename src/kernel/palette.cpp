#include "kernel/palette.h"

#include "kernel/game.h"

namespace cap {

void setMonitorColours(const Game& game, ColourMonitorColours onColour,
                       MonochromeColours onMonochrome) {
    if (game.state.colorMonitor) {
        game.screen.setColours(onColour.foreground, onColour.background, onColour.border);
    } else {
        game.screen.setColours(onMonochrome.foreground, onMonochrome.background);
    }
}

void setNormalColours(const Game& game) {
    setMonitorColours(game, {colour::white, colour::blue, colour::blue},
                      {colour::grey, colour::black});
}

void setBalanceValueColours(const Game& game) {
    setMonitorColours(game, {colour::grey, colour::blue, colour::blue},
                      {colour::grey, colour::black});
}

void setBoughtOfferColours(const Game& game) {
    setMonitorColours(game, {colour::white, colour::red, colour::blue},
                      {colour::black, colour::grey});
}

void setRiskLineColours(const Game& game) {
    setMonitorColours(game, {colour::lightCyan, colour::blue, colour::blue},
                      {colour::black, colour::grey});
}

}  // namespace cap
