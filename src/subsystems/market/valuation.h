#pragma once

namespace cap {

class Game;
struct Offer;

// Gives a real-estate offer its price, values, loan, rate, term, NCF and risk figures.
void valueRealEstate(Game& game, Offer& offer);
// The same for a stock, bond or oil-and-gas offer.
void valueSecurity(Game& game, Offer& offer);

}  // namespace cap
