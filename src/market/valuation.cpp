#include "market/valuation.h"

#include "app/game.h"

namespace cap {

// TODO(offer valuation): every draw in its order, with the reseeds.
void valueRealEstate(Game& game, Offer& offer) {
    (void)game, (void)offer;
}
void valueSecurity(Game& game, Offer& offer) {
    (void)game, (void)offer;
}

}  // namespace cap
