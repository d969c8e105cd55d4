#include "app/title_screens.h"

#include <string_view>

#include "kernel/game.h"
#include "kernel/palette.h"
#include "kernel/pauses.h"

namespace cap {
namespace {

// Block letters five rows high with strokes two dollars wide. Every row of a letter has the
// same width, so the letters line up when the rows are joined.
struct Glyph {
    char letter;
    std::array<std::string_view, 5> rows;
};

constexpr Glyph glyphs[] = {
    {'C', {" $$$$$", "$$    ", "$$    ", "$$    ", " $$$$$"}},
    {'A', {" $$$$ ", "$$  $$", "$$$$$$", "$$  $$", "$$  $$"}},
    {'P', {"$$$$$ ", "$$  $$", "$$$$$ ", "$$    ", "$$    "}},
    {'I', {"$$$$$$", "  $$  ", "  $$  ", "  $$  ", "$$$$$$"}},
    {'T', {"$$$$$$", "  $$  ", "  $$  ", "  $$  ", "  $$  "}},
    {'L', {"$$    ", "$$    ", "$$    ", "$$    ", "$$$$$$"}},
    {'U', {"$$  $$", "$$  $$", "$$  $$", "$$  $$", " $$$$ "}},
    // M is wider, so that its middle strokes are two dollars wide as well.
    {'M', {"$$    $$", "$$$  $$$", "$$ $$ $$", "$$    $$", "$$    $$"}},
};

const Glyph& glyphFor(char letter) {
    for (const Glyph& g : glyphs) {
        if (g.letter == letter) return g;
    }
    return glyphs[0];
}

constexpr int bannerTopRow = 7;
constexpr int bannerColumn = 6;

// The five rows of the CAPITALIUM banner, top row first, each written from column 6.
std::array<std::string, 5> titleBanner() {
    std::array<std::string, 5> rows;
    constexpr std::string_view word = "CAPITALIUM";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (i > 0) rows[r] += ' ';
            rows[r] += glyphFor(word[i]).rows[r];
        }
    }
    return rows;
}

void showTitle(Game& game) {
    Screen& screen = game.screen;
    useColours(game.screen, game.state, Role::Title);
    screen.clear();
    const std::array<std::string, 5> banner = titleBanner();
    for (int i = 0; i < 5; ++i)
        screen.write(bannerTopRow + i, bannerColumn, banner[static_cast<std::size_t>(i)]);
    screen.write(23, 26, "(press any key to continue)");
    waitForAnyKey(game);
}

void showWelcome(Game& game) {
    Screen& screen = game.screen;
    useColours(game.screen, game.state, Role::Welcome);
    screen.clear();
    screen.write(2, 18, "$$$$$       WELCOME TO CAPITALIUM       $$$$$");
    struct Line {
        int row;
        std::string_view text;
    };
    // The trailing blank of the first line is part of the text.
    constexpr Line lines[] = {
        {6, "YOU HAVE JUST INHERITED ONE HUNDRED THOUSAND DOLLARS.  YOUR CURRENT "},
        {7, "EMPLOYMENT ENABLES YOU TO SAVE $5000 PER YEAR.  YOUR CHALLENGE IS TO"},
        {8, "BECOME FINANCIALLY INDEPENDENT WITHIN A TWENTY YEAR PERIOD."},
        {11, "EACH YEAR WILL OFFER THREE INVESTMENT OPPORTUNITIES, A WIRENOTE, AND"},
        {12, "A SUMMARY OF CURRENT INVESTMENTS.  DECISIONS TO BUY AND SELL ASSETS"},
        {13, "SHOULD BE BASED UPON ECONOMIC CONDITIONS, RISK FACTORS, AND YIELD"},
        {14, "CHARACTERISTICS.  ALL ACCOUNTS ARE UPDATED ANNUALLY AND AT THE TIME"},
        {15, "OF TRANSACTION."},
        {18, "FINANCIAL INDEPENDENCE IS MEASURED BY THE VALUE OF NET WORTH.  NET"},
        {19, "WORTH IS THE DIFFERENCE BETWEEN ASSETS AND LIABILITIES.  YOU ARE"},
        {20, "NOW READY TO TEST YOUR INVESTMENT SKILLS."},
    };
    for (const Line& line : lines)
        screen.write(line.row, 8, line.text);
    // Row 25 takes no line end, so the screen never scrolls. The keyboard blocks until a key
    // comes, so the prompt is written once before the one look at it.
    screen.write(25, 28, "PRESS ANY KEY TO CONTINUE");
    waitForAnyKey(game);
}

}  // namespace

void showTitleScreen(Game& game) {
    showTitle(game);
}

void showTitleScreens(Game& game) {
    showTitle(game);
    showWelcome(game);
}

}  // namespace cap
