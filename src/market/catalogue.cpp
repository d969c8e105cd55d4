#include "market/catalogue.h"

#include "app/game.h"

namespace cap {

// TODO(catalogue): the three tables, the draw, the sentence and its wrapping.
void drawOffer(Game& game, int position) {
    (void)game, (void)position;
}
void showOffer(Game& game, int position, int firstRow) {
    (void)game, (void)position, (void)firstRow;
}
std::string composeOfferSentence(const Offer& offer) {
    (void)offer;
    return {};
}
std::array<std::string, 3> wrapOfferSentence(const std::string& sentence) {
    return {sentence, "", ""};
}

}  // namespace cap
