#pragma once

namespace cap {

class Game;

// The net worths that a milestone must exceed.
inline constexpr float selfEmployedNetWorth = 500000;
inline constexpr float millionNetWorth = 1000000;
// What the self-employed pay each year for their living instead of saving.
inline constexpr float livingCostAdjustment = 30000;

// The two milestones of net worth. Each is announced at most once a game, by a screen of its
// own before a full status header (and the $500,000 one also at the start of a review).

// The $1,000,000 banner with its tune, held for a moment; no key wait. Draws only.
void showMillionBanner(Game& game);

// The $500,000 milestone when it is due: its screen, then the switch of the savings.
void announceSelfEmploymentIfDue(Game& game);
// What comes before every full status header: the screens of the milestones that are due,
// each on a cleared screen, in the order of their thresholds.
void announceMilestones(Game& game);

}  // namespace cap
