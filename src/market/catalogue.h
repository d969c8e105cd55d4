#pragma once

#include <array>
#include <string>

namespace cap {

class Game;
struct Offer;

// Draws the category and row of the offer at a menu position (1 to 3) and values it.
void drawOffer(Game& game, int position);
// Writes the offer's sentence, wrapped, from column 13 of firstRow and the two rows below.
void showOffer(Game& game, int position, int firstRow);

// The offer's one-sentence description, composed from its catalogue row and its amounts.
std::string composeOfferSentence(const Offer& offer);
// The sentence cut into the three screen lines of the menu.
std::array<std::string, 3> wrapOfferSentence(const std::string& sentence);

}  // namespace cap
