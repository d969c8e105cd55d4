#include "reports/five_year_report.h"

#include "app/game.h"

namespace cap {

// TODO(five-year report): axis, scale and five bars.
void showFiveYearReport(Game& game) {
    game.screen.clear();
}

}  // namespace cap
