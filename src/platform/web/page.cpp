#include "platform/web/page.h"

#include <emscripten/emscripten.h>

#include "platform/cp437.h"

// The calls into the page's script (page.js). The wait is the one call that suspends the
// program: the browser gets control back and calls nothing in the program until it resumes.
// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, capPagePresent,
      (const std::uint16_t* cells, int count, int border, int cursorRow, int cursorColumn,
       int cursorShown),
      {
          capPage.present(HEAPU16.subarray(cells >> 1, (cells >> 1) + count * 2), border, cursorRow,
                          cursorColumn, cursorShown !== 0);
      });
EM_ASYNC_JS(void, capPageWait, (double untilMs, int forKey),
            { await capPage.wait(untilMs, forKey !== 0); });
EM_JS(int, capPageTakeKey, (), { return capPage.takeKey(); });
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

Page::Page(const Screen& screen)
    : screen_(screen), cells_(static_cast<std::size_t>(Screen::rows * Screen::columns * 2)) {}

void Page::present() {
    if (sentVersion_ == screen_.version()) return;
    std::size_t i = 0;
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            const Screen::Cell& cell = screen_.cell(row, column);
            cells_[i++] = static_cast<std::uint16_t>(cp437ToUnicode(cell.ch));
            cells_[i++] = static_cast<std::uint16_t>(
                (cell.foreground & 15) | ((cell.background & 7) << 4) | (cell.blink ? 0x80 : 0));
        }
    }
    capPagePresent(cells_.data(), Screen::rows * Screen::columns, screen_.border(),
                   screen_.cursorRow(), screen_.cursorColumn(), screen_.cursorShown() ? 1 : 0);
    sentVersion_ = screen_.version();
}

double Page::now() const {
    return capPageNow() / 1000.0;
}

void Page::waitUntil(double seconds) {
    present();
    // A timer may end the wait a little before the clock shows it; the loop waits out the rest.
    while (now() < seconds)
        capPageWait(seconds * 1000.0, 0);
}

Key Page::waitForKey() {
    for (;;) {
        present();
        const int packed = capPageTakeKey();
        if (packed < 0) {
            capPageWait(-1, 1);
            continue;
        }
        const auto codePoint = static_cast<std::uint32_t>(packed >> scanBits);
        if (const auto key = keyFromPage(codePoint, packed & ((1 << scanBits) - 1))) return *key;
    }
}

bool holdsTheGame() {
    return capPageHoldsGame() != 0;
}

void showFailure(std::string_view text) {
    capPageFail(text.data(), static_cast<int>(text.size()));
}

}  // namespace cap::web
