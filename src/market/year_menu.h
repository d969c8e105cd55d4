#pragma once

namespace cap {

class Game;
struct Offer;

// The year menu: three offers, purchases and reviews until the player advances.
void runYearMenu(Game& game);

// Sets cashAfterCost to cash less the offer's cost and, when that is negative and
// cashAlarmGuard is negative too, sounds the "CASH REQUIRED !!" alarm.
void checkCashRequired(Game& game, const Offer& offer);

}  // namespace cap
