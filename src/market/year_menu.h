#pragma once

#include <string>

namespace cap {

class Game;
struct Offer;

// The year menu: three offers, purchases and reviews until the player advances.
void runYearMenu(Game& game);

// Sets cashAfterCost to cash less the offer's cost and, when that is negative and
// cashAlarmGuard is negative too, sounds the "CASH REQUIRED !!" alarm.
void checkCashRequired(Game& game, const Offer& offer);

// The offer's risk figures as the menu shows them: "RISK: 30 UP 10 AP 20 DWN 5 DEP".
std::string riskLine(const Offer& offer);

}  // namespace cap
