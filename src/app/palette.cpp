#include "app/palette.h"

#include "app/game.h"

namespace cap {

void setNormalColours(Game& game) {
    if (game.state.colorMonitor) {
        game.screen.setColours(colour::white, colour::blue, colour::blue);
    } else {
        game.screen.setColours(colour::grey, colour::black);
    }
}

void setBalanceValueColours(Game& game) {
    if (game.state.colorMonitor) {
        game.screen.setColours(colour::grey, colour::blue, colour::blue);
    } else {
        setNormalColours(game);
    }
}

void setBoughtOfferColours(Game& game) {
    if (game.state.colorMonitor) {
        game.screen.setColours(colour::white, colour::red, colour::blue);
    } else {
        game.screen.setColours(colour::black, colour::grey);
    }
}

void setRiskLineColours(Game& game) {
    if (game.state.colorMonitor) {
        game.screen.setColours(colour::lightCyan, colour::blue, colour::blue);
    } else {
        game.screen.setColours(colour::black, colour::grey);
    }
}

}  // namespace cap
