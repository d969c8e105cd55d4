#pragma once

namespace cap {

class Game;
struct Offer;

// How the player leaves the year menu: on to the next year, or to review the holdings, after
// which the menu is shown again with the same offers.
enum class MenuExit { Advance, Review };

// The year menu: the year's three offers (rolled afresh unless the menu comes back after a
// review) and purchases, until the player advances or asks for the review.
MenuExit runYearMenu(Game& game);

// Whether cash covers the offer's cost; when it does not, sounds the "CASH REQUIRED !!" alarm.
bool checkCashRequired(Game& game, const Offer& offer);
// The "CASH REQUIRED !!" alarm on row 22: the words flash twice, each with its tune.
void soundCashAlarm(Game& game);

}  // namespace cap
