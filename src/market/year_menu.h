#pragma once

namespace cap {

class Game;
struct Offer;

// The year menu: three offers, purchases and reviews until the player advances.
void runYearMenu(Game& game);

// Whether cash covers the offer's cost; when it does not, sounds the "CASH REQUIRED !!" alarm.
bool checkCashRequired(Game& game, const Offer& offer);
// The "CASH REQUIRED !!" alarm on row 22: the words flash twice, each with its tune.
void soundCashAlarm(Game& game);

}  // namespace cap
