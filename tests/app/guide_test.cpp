// The player's guide is written twice, in the README and in the manual page, and quotes the
// game's figures. These tests keep the two texts saying the same words and every figure they
// quote equal to the constant the game plays by.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/game_state.h"
#include "kernel/milestones.h"
#include "subsystems/accounting/revaluation.h"
#include "subsystems/accounting/year_end.h"
#include "subsystems/economy/economy.h"
#include "subsystems/events/wager.h"
#include "subsystems/events/wirenote.h"
#include "subsystems/market/ledger.h"
#include "subsystems/market/sale.h"
#include "subsystems/market/valuation.h"
#include "subsystems/reports/five_year_report.h"

namespace cap {
namespace {

// The guide's heading in both documents; the manual page writes it in capitals.
const std::string guideTitle = "Reading the screens";

// A file that cannot be opened fails the test but still returns an empty list, so callers go on to
// report what is missing.
std::vector<std::string> readLines(const char* path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    return s.rfind(prefix, 0) == 0;
}

std::string upperCase(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    // Splits on any whitespace, so line breaks and spacing do not count as differences between the
    // texts.
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

// The lines of a file from the one after `heading` up to the first that ends the section.
template <typename EndsSection>
std::vector<std::string> section(const char* path, const std::string& heading,
                                 EndsSection endsSection) {
    const std::vector<std::string> lines = readLines(path);
    std::vector<std::string> body;
    bool inside = false;
    // The end check comes before the line is kept, and the heading check after, so neither the
    // heading nor the line that ends the section is in the body.
    for (const std::string& line : lines) {
        if (inside && endsSection(line)) break;
        if (inside) body.push_back(line);
        if (line == heading) inside = true;
    }
    // inside stays false only when the heading never appears.
    EXPECT_TRUE(inside) << path << " has no line \"" << heading << '"';
    return body;
}

// The README's guide: from its heading to the next heading of the same level or above, without
// the Markdown (subheadings, list bullets, emphasis and code marks).
std::string readmeGuide() {
    const auto endsSection = [](const std::string& line) {
        // Level-four headings stay inside the guide and only lose their marks.
        return startsWith(line, "# ") || startsWith(line, "## ") || startsWith(line, "### ");
    };
    std::string text;
    for (std::string line : section(CAPITALIUM_README, "### " + guideTitle, endsSection)) {
        if (startsWith(line, "#### ")) line.erase(0, 5);
        if (startsWith(line, "- ")) line.erase(0, 2);
        replaceAll(line, "**", "");
        replaceAll(line, "`", "");
        text += line + '\n';
    }
    return text;
}

// The manual page's guide: its section up to the next section, without the requests and the
// escapes it uses. Any other escape is left in, so that the comparison shows it.
std::string manualGuide() {
    const auto endsSection = [](const std::string& line) { return startsWith(line, ".SH"); };
    std::string text;
    for (std::string line :
         section(CAPITALIUM_MANUAL, ".SH " + upperCase(guideTitle), endsSection)) {
        // Paragraph and bullet requests carry no words, so they are dropped.
        if (line == ".PP" || startsWith(line, ".IP \\(bu")) continue;
        if (startsWith(line, ".SS ")) line.erase(0, 4);
        // In troff, \~ is an unbreakable space, \& a zero-width mark and \- a hyphen, and the four
        // font escapes switch to bold, italic, roman and the previous font.
        replaceAll(line, "\\~", " ");
        replaceAll(line, "\\&", "");
        replaceAll(line, "\\-", "-");
        for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"})
            replaceAll(line, font, "");
        text += line + '\n';
    }
    return text;
}

std::string around(const std::vector<std::string>& w, std::size_t at) {
    std::string s;
    // Up to six words on each side of the first difference, with that word in brackets.
    const std::size_t from = at < 6 ? 0 : at - 6;
    for (std::size_t i = from; i < w.size() && i < at + 6; ++i)
        s += (i == at ? "[" + w[i] + "]" : w[i]) + ' ';
    return s;
}

TEST(Guide, ReadmeAndManualPageSayTheSame) {
    const std::vector<std::string> readme = words(readmeGuide());
    const std::vector<std::string> manual = words(manualGuide());
    ASSERT_FALSE(readme.empty());
    std::size_t at = 0;
    // Walks to the first word that differs; the texts agree only if both end at that point.
    while (at < readme.size() && at < manual.size() && readme[at] == manual[at])
        ++at;
    EXPECT_TRUE(at == readme.size() && at == manual.size())
        << "first difference at word " << at << "\n  README: " << around(readme, at)
        << "\n  manual: " << around(manual, at);
}

// A whole figure as the guide writes it; anything else is written in full, so that it cannot
// match.
std::string figure(double value) {
    // Whole values under 10^15 print as integers, so 105000.0 gives 105000. Anything else prints
    // with 17 significant digits.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::ostringstream out;
    out.precision(17);
    out << value;
    return out.str();
}

// "$105,000".
std::string dollars(double value) {
    const std::string digits = figure(value);
    std::string text = "$";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose distance from the end is a multiple of three, so
        // 105000 gives $105,000.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

// "94, 90 or 85", with the given last joining word.
template <typename Values>
std::string series(const Values& values, const std::string& last) {
    std::string s;
    std::size_t i = 0;
    for (const auto value : values) {
        // std::size gives the count, so the last value is known in advance and joined with the
        // given word instead of a comma.
        if (i > 0) s += i + 1 == std::size(values) ? ' ' + last + ' ' : ", ";
        s += figure(value);
        ++i;
    }
    return s;
}

std::string fiveYearReportYears() {
    std::vector<int> years;
    // Each year from 1 to lastYear for which the report is due.
    for (int year = 1; year <= lastYear; ++year)
        if (fiveYearReportDue(year)) years.push_back(year);
    return series(years, "and");
}

struct QuotedFigure {
    const char* what;
    std::string phrase;
};

// Each figure the guide quotes, in the words around it, built from the game's constants.
std::vector<QuotedFigure> quotedFigures() {
    // A default GameState supplies the starting cash, so the quoted figure follows the state's
    // initial value.
    const GameState start{};
    return {
        {"starting cash", "starts with " + dollars(start.cash) + " in cash"},
        {"inheritance", "inheritance of " + dollars(inheritance)},
        {"first savings", "savings of " + dollars(yearlySavings)},
        {"down payments", series(downPaymentPercents, "or") + " % of the price"},
        {"loan rate", "about " + figure(loanRateMarginPoints) + " to " +
                          figure(loanRateMarginPoints + loanRateSpreadPoints) +
                          " points above the prime rate"},
        {"loan terms", "term of " + figure(shortestLoanTerm) + " to " + figure(longestLoanTerm) +
                           " years (" + figure(shortestEarlyLoanTerm) + " to " +
                           figure(longestLoanTerm) + " in the first " +
                           figure(lastYearOfLongTerms) + " years)"},
        {"years a move is spread over", "over 1 to " + figure(longestYearlySpread) + " years"},
        {"purchase liquidity",
         "Every holding has " + figure(purchaseLiquidity) + " % until its first year end"},
        {"year-end liquidities", figure(stocksLiquidity) + " % for stocks and bonds, " +
                                     figure(oilGasLiquidity) + " % for oil and gas, and " +
                                     series(realEstateLiquidities, "or") + " % for real estate"},
        {"backing out of a sale", figure(backToQuestion) + " goes back to the question"},
        {"cash a wager needs", "at least " + dollars(smallestCashForWager) + " in cash"},
        {"stake", "stake, " + figure(smallestStakePercent) + " to " + figure(largestStakePercent) +
                      " % of your cash"},
        {"odds", "odds, " + figure(shortestOdds) + " to " + figure(longestOdds) + " TO 1"},
        {"five-year reports", "After years " + fiveYearReportYears() + " the five-year report"},
        {"self-employment", "first exceeds " + dollars(selfEmployedNetWorth) + " you become"},
        {"living costs", "takes " + dollars(livingCostAdjustment) + " for living expenses"},
        {"million", "first exceeds " + dollars(millionNetWorth) + " a banner"},
        {"last year", "After year " + figure(lastYear) + " the final summary"},
        {"years charted", "chart of all " + figure(lastYear) + " years"},
        {"living-cost hint",
         "Past " + dollars(selfEmployedNetWorth) + " the yearly " + dollars(livingCostAdjustment)},
        {"smallest payment", "NCF would be under " + dollars(smallestPayment) + " a year"},
        {"expenses that grow", "up to " + figure(largestNetWorthShare) + " % of it, plus " +
                                   dollars(netWorthExpenseBase)},
        {"resale hint", "and " + figure(purchaseLiquidity) + " % in the year you buy"},
    };
}

// The guide with its words one space apart, as the phrases are written.
std::string flowingGuide() {
    // Joins the README guide's words with single spaces, so a phrase matches even when it crosses
    // a line break.
    std::string text;
    for (const std::string& word : words(readmeGuide()))
        text += (text.empty() ? "" : " ") + word;
    return text;
}

TEST(Guide, QuotesTheFiguresTheGamePlaysBy) {
    const std::string guide = flowingGuide();
    for (const QuotedFigure& quoted : quotedFigures())
        EXPECT_NE(guide.find(quoted.phrase), std::string::npos)
            << quoted.what << ": the guide should say \"" << quoted.phrase << '"';
}

TEST(Guide, QuotesNoFigureTheTestsDoNotTieToTheGame) {
    std::string guide = flowingGuide();
    // Every phrase tied to a constant becomes a tilde, so any digit still left belongs to a figure
    // no constant covers.
    for (const QuotedFigure& quoted : quotedFigures())
        replaceAll(guide, quoted.phrase, "~");
    for (std::size_t at = 0; at < guide.size(); ++at) {
        if (std::isdigit(static_cast<unsigned char>(guide[at]))) {
            const std::size_t from = at < 40 ? 0 : at - 40;
            ADD_FAILURE() << "a figure no constant vouches for: ..." << guide.substr(from, 80)
                          << "...";
            // Skips to the next space, so each stray number is reported only once.
            at = guide.find(' ', at);
            if (at == std::string::npos) break;
        }
    }
}

}  // namespace
}  // namespace cap
