#pragma once

#include <string>

#include "events/event_tables.h"

namespace cap {

class Game;
class Random;

// The year's WIRENOTE: banner and three lines of expenses and windfalls, the third possibly a
// wager. No key wait of its own.
void drawWirenote(Game& game);

// The table position a line uses, given the drawn position and the one the last line used:
// a repeat steps one on, except that 35 falls back to 34.
int bumpEventPosition(int drawn, int lastEventRow);

// Draws the amount of a line by its code; B2 is a share of the net worth.
float drawEventAmount(Random& random, AmountCode code, float netWorth);

// One line as shown: label, description, dots, caption, dots, "$" and the amount.
std::string composeEventLine(std::string_view label, const EventRow& row, float amount);

}  // namespace cap
