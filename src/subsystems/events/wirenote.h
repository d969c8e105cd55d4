#pragma once

#include "subsystems/events/event_tables.h"

namespace cap {

class Game;
class Random;

// The year's WIRENOTE: banner and three lines of expenses and windfalls, the third possibly a
// wager. No key wait of its own.
void drawWirenote(Game& game);

// Draws the amount of a line by its code; B2 is a share of the net worth.
float drawEventAmount(Random& random, AmountCode code, float netWorth);

}  // namespace cap
