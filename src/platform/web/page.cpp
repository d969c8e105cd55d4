#include "platform/web/page.h"

#include <emscripten/emscripten.h>

#include "platform/cp437.h"

// The calls into the page's script (page.js). The wait is the one call that suspends the
// program: the browser gets control back and calls nothing in the program until it resumes.
// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, capPagePresent,
      (const std::uint16_t* changes, int count, int border, int cursorRow, int cursorColumn,
       int cursorShown),
      {
          capPage.present(HEAPU16.subarray(changes >> 1, (changes >> 1) + count * 3), border,
                          cursorRow, cursorColumn, cursorShown !== 0);
      });
EM_ASYNC_JS(void, capPageWait, (double untilMs, int forKey, int pressOnly),
            { await capPage.wait(untilMs, forKey !== 0, pressOnly !== 0); });
EM_JS(int, capPageTakeKey, (int pressOnly), { return capPage.takeKey(pressOnly !== 0); });
EM_JS(void, capPageDropKeys, (), { capPage.dropKeys(); });
EM_JS(void, capPageSpeak,
      (const char* status, int statusSize, const char* now, int nowSize, const char* whole,
       int wholeSize),
      {
          capPage.speak(UTF8ToString(status, statusSize), UTF8ToString(now, nowSize),
                        UTF8ToString(whole, wholeSize));
      });
EM_JS(double, capPageNow, (), { return performance.now(); });
EM_JS(int, capPageHoldsGame, (), { return capPage.holdsGame ? 1 : 0; });
EM_JS(void, capPageFail, (const char* text, int size),
      { capPage.fail(UTF8ToString(text, size)); });
// clang-format on

namespace cap::web {
namespace {

// A key as the page hands it over: the code point times 256 plus the scan code.
constexpr int scanBits = 8;

std::optional<Key> keyFromPage(std::uint32_t codePoint, int scan) {
    if (scan != 0) return Key::extended(scan);
    // Enter, Backspace, Escape and the other control keys deliver their codes as on the PC.
    if (codePoint > 0 && codePoint < 32) return Key::character(static_cast<int>(codePoint));
    if (const auto code = unicodeToCp437(codePoint)) return Key::character(*code);
    return std::nullopt;
}

}  // namespace

Page::Page(const Screen& screen) : screen_(screen) {}

void Page::present() {
    if (sentVersion_ == screen_.version()) return;
    // The page is sent what changed, as the terminal is: the same diff decides for both.
    const ScreenUpdate update = screenUpdate(shown_, screen_, !sentVersion_);
    changes_.clear();
    for (const CellChange& change : update.cells) {
        const Screen::Cell& cell = change.cell;
        changes_.push_back(
            static_cast<std::uint16_t>((change.row - 1) * Screen::columns + change.column - 1));
        changes_.push_back(static_cast<std::uint16_t>(cp437ToUnicode(cell.ch)));
        changes_.push_back(static_cast<std::uint16_t>(
            (cell.foreground & 15) | ((cell.background & 7) << 4) | (cell.blink ? 0x80 : 0)));
    }
    capPagePresent(changes_.data(), static_cast<int>(update.cells.size()), screen_.border(),
                   screen_.cursorRow(), screen_.cursorColumn(), screen_.cursorShown() ? 1 : 0);
    shown_.apply(update);
    sentVersion_ = screen_.version();
}

double Page::now() const {
    return capPageNow() / 1000.0;
}

void Page::waitUntil(double seconds) {
    present();
    // A timer may end the wait a little before the clock shows it; the loop waits out the rest.
    while (now() < seconds)
        capPageWait(seconds * 1000.0, 0, 0);
}

void Page::outcome(std::string_view words) {
    if (!outcomes_.empty()) outcomes_ += ". ";
    outcomes_ += words;
}

void Page::speak() {
    Spoken spoken{outcomes_, {}, false};
    if (reading_) spoken = reading_(screen_, outcomes_, chart_);
    // The status line keeps the last outcome until another comes or the screen is a new one.
    if (!outcomes_.empty()) {
        status_ = outcomes_;
    } else if (spoken.newScreen) {
        status_.clear();
    }
    outcomes_.clear();
    chart_.clear();
    capPageSpeak(status_.data(), static_cast<int>(status_.size()), spoken.now.data(),
                 static_cast<int>(spoken.now.size()), spoken.whole.data(),
                 static_cast<int>(spoken.whole.size()));
}

Key Page::waitForKey(bool pressOnly) {
    bool spoken = false;
    for (;;) {
        present();
        const int packed = capPageTakeKey(pressOnly ? 1 : 0);
        if (packed < 0) {
            // Keys typed ahead are taken without a word: the player hears where they stop.
            if (!spoken) speak();
            spoken = true;
            capPageWait(-1, 1, pressOnly ? 1 : 0);
            continue;
        }
        const auto codePoint = static_cast<std::uint32_t>(packed >> scanBits);
        if (const auto key = keyFromPage(codePoint, packed & ((1 << scanBits) - 1))) return *key;
    }
}

void Page::dropTypedAhead() {
    // Nothing of the page runs until the next wait, so no key can come between the two.
    present();
    capPageDropKeys();
}

bool holdsTheGame() {
    return capPageHoldsGame() != 0;
}

void showFailure(std::string_view text) {
    capPageFail(text.data(), static_cast<int>(text.size()));
}

}  // namespace cap::web
