#pragma once

#include <string>

namespace cap {

class Game;

// What the game proposes: the stake, the odds (a win pays odds times the stake) and the
// contest's position in the table.
struct WagerTerms {
    float stake = 0;
    int odds = 1;
    int contest = 1;
};

// The wager of the third WIRENOTE line: fanfare, banner, stake and odds, the question.
void offerWager(Game& game);

// The outcome once the player has answered: nothing on a no, otherwise a fair draw.
void settleWager(Game& game, const WagerTerms& wager, const std::string& answer);

}  // namespace cap
