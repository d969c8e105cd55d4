#include "support/auto_player.h"

#include <algorithm>
#include <utility>

namespace cap::autoplay {

bool shows(const Screen& screen, int row, int column, std::string_view text) {
    return screen.text(row, column, static_cast<int>(text.size())) == text;
}

Prompt promptOnScreen(const Screen& screen) {
    // Typed answers show the cursor in their field; the key pauses hide it.
    if (screen.cursorShown()) {
        if (shows(screen, 22, 30, "ENTER SELECTION ?")) return Prompt::MenuChoice;
        if (shows(screen, 22, 28, "SELL AN INVESTMENT (Y/N) ?")) return Prompt::SellAnswer;
        if (shows(screen, 22, 28, "GO TO NEXT PAGE (Y/N)")) return Prompt::PageAnswer;
        if (shows(screen, 22, 28, "ENTER ITEM NUMBER")) return Prompt::ItemNumber;
        if (shows(screen, 18, 30, "PLACE WAGER (Y/N) ?")) return Prompt::WagerAnswer;
    }
    if (shows(screen, 17, 24, "  ENTER 1 OR 2")) return Prompt::MonitorType;
    if (shows(screen, 25, 28, "  ENTER YOUR INITIALS:") && screen.cursorRow() == 25 &&
        screen.cursorColumn() >= 51 && screen.cursorColumn() <= 55)
        return Prompt::Initials;
    return Prompt::AnyKey;
}

bool showsTitle(const Screen& screen) {
    return shows(screen, 23, 26, "(press any key to continue)");
}

bool showsHighScoreTable(const Screen& screen) {
    return shows(screen, 6, 32, "HIGHEST NET WORTH");
}

bool showsFinalSummary(const Screen& screen) {
    // The year line under the chart: tall columns may cover the title, never this.
    return shows(screen, 23, 15, " 1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16");
}

bool showsWirenote(const Screen& screen) {
    return screen.rowText(2).find("WIRENOTE") != std::string::npos &&
           shows(screen, 22, 28, "PRESS ANY KEY TO CONTINUE");
}

AutoPlayer::AutoPlayer(MenuPolicy menu, std::size_t keyLimit)
    : menu_(std::move(menu)), keyLimit_(keyLimit) {}

Key AutoPlayer::readKey() {
    if (game_ == nullptr) throw SessionEnded("the player has no game to look at");
    if (pending_.empty()) {
        mostHoldings_ = std::max(mostHoldings_, game_->portfolio.size());
        if (stop_ && stop_(*game_)) throw SessionEnded("the player has seen enough");
        const std::string keys = answer(promptOnScreen(game_->screen));
        pending_.assign(keys.begin(), keys.end());
    }
    if (keysRead_ >= keyLimit_) throw SessionEnded("the player's keys are spent");
    ++keysRead_;
    const char key = pending_.front();
    pending_.pop_front();
    return Key::character(static_cast<unsigned char>(key));
}

std::string AutoPlayer::answer(Prompt prompt) const {
    const GameState& s = game_->state;
    switch (prompt) {
        case Prompt::MonitorType:
            return "2";
        case Prompt::MenuChoice:
            return std::to_string(menu_(*game_)) + "\r";
        case Prompt::SellAnswer:
            // Cash below zero must be raised by a sale: the first holding goes.
            return s.cash < 0 ? "Y\r" : "N\r";
        case Prompt::ItemNumber:
            return "1\r";
        case Prompt::PageAnswer:
        case Prompt::WagerAnswer:
            return "N\r";
        case Prompt::Initials:
            return "CAP";
        case Prompt::AnyKey:
            break;
    }
    return " ";
}

int buyEverything(const Game& game) {
    const YearOffers& offers = game.yearOffers;
    for (int position = 1; position <= 3; ++position) {
        if (!offers.isBought(position) && game.state.cash - costOf(offers.at(position)) >= 0)
            return position;
    }
    return 4;
}

int justAdvance(const Game&) {
    return 4;
}

}  // namespace cap::autoplay
