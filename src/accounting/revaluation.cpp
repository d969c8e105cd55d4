#include "accounting/revaluation.h"

#include "app/game.h"

namespace cap {

// TODO(revaluation): falls, rises, bonds, the yearly divisor and the drift.
void revalueHolding(Game& game) {
    (void)game;
}
void driftRiskSizes(Game& game, int row) {
    (void)game, (void)row;
}

}  // namespace cap
