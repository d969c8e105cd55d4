#pragma once

namespace cap {

class Game;

// The wager of the third WIRENOTE line: fanfare, banner, stake and odds, the question.
void offerWager(Game& game);

}  // namespace cap
