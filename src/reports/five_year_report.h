#pragma once

namespace cap {

class Game;

// The bar chart of the last five years' net worth, after years 5, 10 and 15.
void showFiveYearReport(Game& game);

}  // namespace cap
