#pragma once

namespace cap {

class Game;
struct GameState;

// The two milestones of net worth. Each is announced at most once a game, by a screen of its
// own before a full status header (and the $500,000 one also at the start of a review).

// True while the $500,000 milestone has not been shown and net worth is over $500,000.
bool selfEmployedMilestoneDue(const GameState& state);
// True while the $1,000,000 banner has not been shown and net worth is over $1,000,000.
bool millionMilestoneDue(const GameState& state);

// The $500,000 screen with its tune, up to its key wait. Draws only.
void showSelfEmployedMilestone(Game& game);
// From the $500,000 milestone on, savings turn into yearly living costs.
void becomeSelfEmployed(GameState& state);
// The $1,000,000 banner with its tune, held for a moment; no key wait. Draws only.
void showMillionBanner(Game& game);

// The $500,000 milestone when it is due: its screen, then the switch of the savings.
void announceSelfEmploymentIfDue(Game& game);
// What comes before every full status header: the screens of the milestones that are due,
// each on a cleared screen, in the order of their thresholds.
void announceMilestones(Game& game);

}  // namespace cap
