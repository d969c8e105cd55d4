/*
 * Plays whole games without a person: promptOnScreen works out from the screen's text and cursor
 * what the game is waiting for, and AutoPlayer::readKey turns that into a whole typed answer,
 * queues it and hands it out one key per call. The year-menu answer comes from the supplied
 * policy, such as buyEverything or justAdvance. A stop condition or the key limit ends the session
 * by throwing SessionEnded. attach must be called before the first key is read.
 */
#include "support/auto_player.h"

#include <algorithm>
#include <utility>

#include "support/screens.h"

namespace cap::autoplay {

bool shows(const Screen& screen, int row, int column, std::string_view text) {
    return screen.text(row, column, static_cast<int>(text.size())) == text;
}

// The five typed prompts count only while the cursor is shown. Monitor type is tested in every
// case. Initials count only while the cursor sits on row 25, columns 51 to 55, so an initials
// screen with the cursor elsewhere falls through to AnyKey.
Prompt promptOnScreen(const Screen& screen) {
    using screens::showing;
    // Typed answers show the cursor in their field; the key pauses hide it.
    if (screen.cursorShown()) {
        if (showing(screen, "menu")) return Prompt::MenuChoice;
        if (showing(screen, "sell")) return Prompt::SellAnswer;
        if (showing(screen, "page")) return Prompt::PageAnswer;
        if (showing(screen, "item")) return Prompt::ItemNumber;
        if (showing(screen, "wager")) return Prompt::WagerAnswer;
    }
    if (showing(screen, "monitor")) return Prompt::MonitorType;
    if (showing(screen, "initials") && screen.cursorRow() == 25 && screen.cursorColumn() >= 51 &&
        screen.cursorColumn() <= 55)
        return Prompt::Initials;
    return Prompt::AnyKey;
}

bool showsFinalSummary(const Screen& screen) {
    return screens::showing(screen, "initials") || screens::showing(screen, "summary");
}

AutoPlayer::AutoPlayer(MenuPolicy menu, std::size_t keyLimit)
    : menu_(std::move(menu)), keyLimit_(keyLimit) {}

Key AutoPlayer::readKey() {
    if (game_ == nullptr) throw SessionEnded("the player has no game to look at");
    // A new answer is worked out only once the queue is empty, so an answer such as "3\r" is typed
    // whole even if the screen changes halfway through it; the holdings count and the stop
    // condition are checked once per answer.
    if (pending_.empty()) {
        mostHoldings_ = std::max(mostHoldings_, game_->portfolio.size());
        if (stop_ && stop_(*game_)) throw SessionEnded("the player has seen enough");
        const std::string keys = answer(promptOnScreen(game_->screen));
        pending_.assign(keys.begin(), keys.end());
    }
    // The limit is checked on each key after the queue is filled, so the session can end partway
    // through an answer.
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

// Picks the first unbought position from 1 to 3 whose cost leaves cash at zero or above, else 4.
// Example: with cash 10,000, where offer 1 costs 12,000 and offer 2 costs 8,000, the result is 2.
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
