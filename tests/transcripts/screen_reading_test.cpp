// What a player who hears the screens is told at each key wait of the golden games: the page's
// screen reader run in-process on the very screens the transcripts pin, with the game's words
// beside the screen (outcomes, charts) as the page gets them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_reading.h"
#include "support/scripted_services.h"
#include "support/transcript.h"
#include "transcripts/golden.h"

namespace cap::test {
namespace {

struct Heard {
    Screen screen;
    ScreenReader::Words words;
    std::string chart;
};

std::string joined(std::vector<std::string>& parts, std::string_view between) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : std::string(between)) + part;
    parts.clear();
    return text;
}

// Reads the screen aloud at every key wait, as the page does, then hands over the next key.
class ListeningKeyboard : public Keyboard {
  public:
    explicit ListeningKeyboard(RecordingCommentary& commentary) : commentary_(commentary) {}
    void watch(const Screen& screen) { screen_ = &screen; }
    Key readKey() override {
        const std::string outcome = joined(commentary_.outcomes, ". ");
        if (!commentary_.charts.empty()) chart_ = joined(commentary_.charts, " ");
        heard.push_back({*screen_, reader_.read(*screen_, outcome, chart_), chart_});
        return keys.readKey();
    }

    ScriptedKeyboard keys;
    std::vector<Heard> heard;

  private:
    RecordingCommentary& commentary_;
    const Screen* screen_ = nullptr;
    ScreenReader reader_;
    std::string chart_;
};

std::vector<Heard> listen(const std::string& name) {
    const ParsedTranscript g = golden(name);
    RecordingCommentary commentary;
    ListeningKeyboard keyboard(commentary);
    for (const Key& key : g.keys)
        keyboard.keys.press(key);
    TranscriptRun run(g.setup, keyboard, commentary);
    keyboard.watch(run.game().screen);
    run.play();
    return keyboard.heard;
}

std::string screenText(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= Screen::rows; ++row)
        text += screen.rowText(row) + '\n';
    return text;
}

// The kind of screen, by the words that only it shows.
std::string kindOf(const Screen& screen) {
    const std::string text = screenText(screen);
    const auto has = [&text](std::string_view words) {
        return text.find(words) != std::string::npos;
    };
    if (has("FIVE YEAR REPORT OF")) return "five-year report";
    if (has("FINAL SUMMARY OF")) return "final summary";
    if (has("HIGHEST NET WORTH")) return "high-score table";
    if (has("BANKRUPTCY")) return "bankruptcy";
    if (has("CONGRATULATIONS")) return "milestone";
    if (has("WIRENOTE")) return "wirenote";
    if (has("TRANSACTION SUMMARY")) return "sale summary";
    if (has("ITEM   INVESTMENT") || has("SELL AN INVESTMENT")) return "review";
    if (has("ENTER SELECTION")) return "year menu";
    if (has("MONITOR TYPE")) return "monitor question";
    if (has("WELCOME")) return "welcome";
    if (has("(press any key to continue)")) return "title";
    return "other";
}

bool letterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// The end of the run of letters and digits that starts at `at`.
std::size_t runEnd(const std::string& text, std::size_t at) {
    while (at < text.size() && letterOrDigit(text[at]))
        ++at;
    return at;
}

// The figures that stand on their own in the text: digits, in groups joined by single points or
// commas, with neither a letter nor a digit right before or after them (not the 4 of 4TH). A
// figure run into a letter keeps the groups before its last point or comma ("1.5X" gives 1).
// Scanned by hand: std::regex takes most of the test's time in the sanitiser build.
std::vector<std::string> figuresIn(const std::string& text) {
    std::vector<std::string> figures;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!digit(text[at]) || (at > 0 && letterOrDigit(text[at - 1]))) {
            ++at;
            continue;
        }
        std::size_t end = at;
        std::size_t lastJoin = std::string::npos;
        while (end < text.size() && digit(text[end]))
            ++end;
        while (end + 1 < text.size() && (text[end] == '.' || text[end] == ',') &&
               digit(text[end + 1])) {
            lastJoin = end;
            ++end;
            while (end < text.size() && digit(text[end]))
                ++end;
        }
        if (end < text.size() && letterOrDigit(text[end])) end = lastJoin;
        if (end == std::string::npos) {
            ++at;
            continue;
        }
        figures.push_back(text.substr(at, end - at));
        at = end;
    }
    return figures;
}

// The words of the text: runs of letters and digits, joined by single apostrophes, slashes,
// commas, points or hyphens, with a percent sign after them kept.
std::vector<std::string> wordsIn(const std::string& text) {
    static constexpr std::string_view joins = "'/,.-";
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!letterOrDigit(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = runEnd(text, at);
        while (end + 1 < text.size() && joins.find(text[end]) != std::string_view::npos &&
               letterOrDigit(text[end + 1]))
            end = runEnd(text, end + 1);
        if (end < text.size() && text[end] == '%') ++end;
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// Whether the word stands in the text on its own (not inside a longer number or word).
bool saysWord(const std::string& text, const std::string& word) {
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const auto alnum = [&text](std::size_t i) {
            return i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]));
        };
        if ((at == 0 || !alnum(at - 1)) && !alnum(at + word.size())) return true;
    }
    return false;
}

class ScreenReading : public ::testing::TestWithParam<std::string> {};

// Every figure of a screen is said (the chart's bars as the chart's figures), nothing that only
// draws is, and every key wait ends on its question.
TEST_P(ScreenReading, SaysEveryFigureNoDecorationAndTheQuestionLast) {
    const std::vector<Heard> heard = listen(GetParam());
    ASSERT_GT(heard.size(), 10u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const Heard& h = heard[i];
        const std::string& whole = h.words.whole;
        SCOPED_TRACE("key wait " + std::to_string(i + 1) + "\n" + screenText(h.screen) + whole);
        const std::string kind = kindOf(h.screen);
        for (const std::string_view drawing : {"$$", "--", "**", "...", "__", "\xE2\x96"})
            EXPECT_EQ(whole.find(drawing), std::string::npos) << drawing;
        const ScreenSentences sentences = readScreen(h.screen, h.chart);
        EXPECT_FALSE(sentences.question.empty());
        EXPECT_TRUE(whole.ends_with(sentences.keys));

        if (kind == "five-year report" || kind == "final summary") {
            // The axes and the bars are said as each year's net worth.
            static const std::regex year(R"(year \d+, \$-?\d+[;.])");
            const auto years = std::distance(std::sregex_iterator(whole.begin(), whole.end(), year),
                                             std::sregex_iterator());
            EXPECT_EQ(years, kind == "final summary" ? 20 : 5);
            continue;
        }
        for (const std::string& figure : figuresIn(screenText(h.screen)))
            EXPECT_TRUE(saysWord(whole, figure)) << figure;
    }
}

INSTANTIATE_TEST_SUITE_P(Games, ScreenReading, ::testing::ValuesIn(goldenNames()), goldenCaseName);

struct SpokenCase {
    const char* game;
    std::size_t wait;  // from 1
    bool newScreen;
    std::vector<std::string> parts;  // said in this order
};

// Each kind of screen as it is said at its key wait: what a player must hear, in order.
TEST(ScreenReading, SaysEachKindOfScreenInReadingOrder) {
    const std::vector<SpokenCase> cases{
        {"colour_twenty_years", 1, true, {"CAPITALIUM. (press any key to continue)"}},
        {"colour_twenty_years",
         2,
         true,
         {"WELCOME TO CAPITALIUM. YOU HAVE JUST INHERITED ONE HUNDRED THOUSAND DOLLARS. YOUR "
          "CURRENT EMPLOYMENT ENABLES YOU TO SAVE $5000 PER YEAR.",
          "PRESS ANY KEY TO CONTINUE"}},
        {"colour_twenty_years",
         3,
         true,
         {"YEAR 1. CASH 105000, REAL ESTATE 0, STOCKS AND BONDS 0, OIL AND GAS 0, DEBT 0, NET "
          "WORTH 105000. PLEASE INDICATE MONITOR TYPE: 1 Monochrome. 2 Color. ECONOMIC CLIMATE "
          "EQUILIBRIUM, CERTAINTY 50%, PRIME RATE 8.8%, MONEY MARKET 7.6%. ENTER 1 OR 2. Type 1 "
          "for monochrome or 2 for colour."}},
        {"colour_twenty_years",
         4,
         true,
         {"CASH 105000, REAL ESTATE 0,",
          "1. BUY A STRIP MALL FOR $730000 WITH A MARKET VALUE OF "
          "$730000 AND A DOWN PAYMENT OF $36500; THE NCF IS $3111 WITH INTEREST AT 11.6% FOR 25 "
          "YEARS. RISK: UP 54% by 56%, DOWN 11% by 90%.",
          "2. BUY A STRIP MALL FOR $626000", "3. PURCHASE FARM LAND FOR $66000",
          "4. ADVANCE TO YEAR 2. 5. REVIEW EXISTING "
          "INVESTMENTS.",
          "ENTER SELECTION? Type 1, 2 or 3 to buy that offer"}},
        // A refused key, a key typed, a purchase: the outcome and what changed.
        {"colour_twenty_years",
         5,
         false,
         {"Not a choice. ENTER SELECTION? Type 1, 2 or 3 to buy that offer, 4 to advance, 5 to "
          "review your investments, then Enter."}},
        {"colour_twenty_years", 6, false, {"1"}},
        {"colour_twenty_years",
         7,
         false,
         {"Bought offer 1. CASH 68500, REAL ESTATE 730000, STOCKS AND BONDS 0, OIL AND GAS 0, "
          "DEBT 693500, NET WORTH 105000. Offer 1 is yours. ENTER SELECTION?"}},
        {"colour_twenty_years",
         14,
         true,
         {"WIRENOTE YEAR 1. A. LOCAL SCHOOL TAX ASSESMENT, $1540. B. 2ND PLACE, FLORIDA "
          "SCRAMBLE, $430. WAGER $2623, 4 TO 1 ODDS, US OPEN: 2nd SEED TO WIN. PLACE WAGER "
          "(Y/N)? Type Y or N, then Enter."}},
        {"colour_twenty_years", 17, false, {"YOU LOSE, $2623! PRESS ANY KEY TO CONTINUE"}},
        {"colour_twenty_years",
         18,
         true,
         {"YEAR 2. CASH 41964,",
          "ITEM 1: STRIP MALL, NCF 3111, MARKET VALUE 730000, LIQUIDITY "
          "94%, DEBT 687969, PRICE PAID 730000, RISK: UP 54% by 56%, DOWN 11% by 90%.",
          "ITEM 3: FARM LAND,", "ECONOMIC CLIMATE RECESSION,", "SELL AN INVESTMENT (Y/N)?"}},
        {"colour_twenty_years",
         47,
         false,
         {"ENTER ITEM NUMBER. Type the item's number, or 99 to go back, then Enter."}},
        {"colour_twenty_years",
         49,
         true,
         {"Sold item 2. YEAR 5. CASH 10470,",
          "TRANSACTION SUMMARY. SALE PRICE = $567000. "
          "INVESTMENT SOLD, STRIP MALL. CASH, $-5475. DEBT, $-572475. REAL ESTATE, $-630000.",
          "PRESS ANY KEY TO CONTINUE"}},
        {"colour_twenty_years",
         56,
         true,
         {"FIVE YEAR REPORT OF NET WORTH FOR YEARS 1 THROUGH 5. Net worth by year: year 1, "
          "$127744; year 2, $128104; year 3, $149810; year 4, $197109; year 5, $166859. PRESS "
          "ANY KEY TO CONTINUE"}},
        {"colour_twenty_years",
         146,
         true,
         {"CONGRATULATIONS!!! YOU HAVE JUST OBTAINED A NET WORTH OF OVER $500,000. AS A "
          "PROFESSIONAL INVESTOR"}},
        {"colour_twenty_years",
         265,
         true,
         {"FINAL SUMMARY OF NET WORTH: $1170121. Net worth by year: year 1, $127744;",
          "year 20, $1170121. HIGH SCORE! ENTER YOUR INITIALS: Type three keys; each one "
          "counts."}},
        {"colour_twenty_years",
         269,
         true,
         {"CAPITALIUM. HIGHEST NET WORTH. 1 ABC, 1170121. 2, 0.",
          "PRESS ANY KEY FOR A NEW "
          "FINANCIAL CHALLENGE"}},
        {"colour_twenty_years", 270, true, {"CAPITALIUM. (press any key to continue)"}},
        {"colour_bankruptcy_after_sales",
         144,
         true,
         {"BANKRUPTCY. GAME OVER. PRESS ANY KEY TO CONTINUE"}},
    };
    std::map<std::string, std::vector<Heard>> games;
    for (const SpokenCase& c : cases) {
        auto& heard = games[c.game];
        if (heard.empty()) heard = listen(c.game);
        ASSERT_LT(c.wait - 1, heard.size());
        const ScreenReader::Words& words = heard[c.wait - 1].words;
        SCOPED_TRACE(std::string(c.game) + ", key wait " + std::to_string(c.wait) + ": " +
                     words.now);
        EXPECT_EQ(words.newScreen, c.newScreen);
        std::size_t at = 0;
        for (const std::string& part : c.parts) {
            const auto found = words.now.find(part, at);
            ASSERT_NE(found, std::string::npos) << part;
            at = found + part.size();
        }
        if (c.parts.size() == 1 && c.parts[0].size() < 60) {
            EXPECT_EQ(words.now, c.parts[0]);
        }
    }
}

// Prints, for each kind of screen, the share of the words on it (letters and figures, the
// decoration left out) that the reader says, over every key wait of every golden game. The
// measure is for the record; the test above holds the figures to all of them.
TEST(ScreenReading, ShareOfTheScreensWordsSaid) {
    // The screen's abbreviations, said in full.
    static const std::map<std::string, std::string> inFull{{"STKS/BNDS", "STOCKS AND BONDS"},
                                                           {"OIL/GAS", "OIL AND GAS"},
                                                           {"ECON", "ECONOMIC"},
                                                           {"CLMT", "CLIMATE"},
                                                           {"CERT", "CERTAINTY"},
                                                           {"MNY", "MONEY"},
                                                           {"MKT", "MARKET"},
                                                           {"VAL", "VALUE"},
                                                           {"LIQ", "LIQUIDITY"},
                                                           {"PD", "PAID"},
                                                           {"DWN", "DOWN"},
                                                           {"AP", "% BY"},
                                                           {"DEP", "% BY"}};
    std::map<std::string, std::pair<long, long>> shares;  // said, shown
    for (const std::string& name : goldenNames()) {
        for (const Heard& h : listen(name)) {
            std::string said = h.words.whole;
            std::transform(said.begin(), said.end(), said.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            std::string text = screenText(h.screen);
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            auto& [saidCount, shown] = shares[kindOf(h.screen)];
            for (const std::string& w : wordsIn(text)) {
                const auto full = inFull.find(w);
                ++shown;
                if (saysWord(said, w) ||
                    (full != inFull.end() && said.find(full->second) != std::string::npos))
                    ++saidCount;
            }
        }
    }
    std::cout << "Share of each screen's words said, abbreviations in full (over the golden "
                 "games' key waits):\n";
    for (const auto& [kind, counts] : shares) {
        std::cout << "  " << std::left << std::setw(18) << kind << std::right << std::setw(6)
                  << std::fixed << std::setprecision(1)
                  << 100.0 * static_cast<double>(counts.first) /
                         static_cast<double>(std::max(1L, counts.second))
                  << " %  (" << counts.first << " of " << counts.second << ")\n";
        EXPECT_GT(counts.first, 0) << kind;
    }
}

}  // namespace
}  // namespace cap::test
