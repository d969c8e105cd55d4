/*
 * Recognises screens and checks a soak run's account and high-score file, each check returning ';
 * '-separated clauses that are empty when all holds. GameWatcher::look ties these together at each
 * look at the keyboard. It throws SoakFault on a write outside the screen, checks the score file
 * whenever the table appears, and runs the finiteness and year-end checks when the year advances.
 * For the year-end check it tracks the game's largest total or debt and the sales since the
 * holdings were last summed. TempFolder, environmentNumber and residentKiB are small helpers for
 * the runs.
 */
#include "soak_support.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "subsystems/reports/score_file.h"

namespace cap::soak {
namespace {

// The chart's cells are the only thing on the final summary with a coloured background.
bool columnAboveAxisTop(const Screen& screen) {
    // Twenty columns, 16 to 73 in steps of 3, on row 5: any background other than black there
    // means a column reached the axis top.
    for (int column = 16; column <= 73; column += 3) {
        if (screen.cell(5, column).background != colour::black) return true;
    }
    return false;
}

using Report = std::ostringstream;

// Reports only NaN or infinite values, with the name and the value as the stream prints it.
void checkNumber(Report& report, const std::string& name, double value) {
    if (!std::isfinite(value)) report << name << " is " << value << "; ";
}

void checkHolding(Report& report, const std::string& where, const Holding& h) {
    // Each field is reported as where.name, for example "row 3.ncf".
    const std::pair<const char*, float> fields[] = {{"liquidity", h.liquidity},
                                                    {"yearBought", h.yearBought},
                                                    {"marketValue", h.marketValue},
                                                    {"ncf", h.ncf},
                                                    {"pricePaid", h.pricePaid},
                                                    {"debt", h.debt},
                                                    {"upChance", h.upChance},
                                                    {"upRate", h.upRate},
                                                    {"downChance", h.downChance},
                                                    {"downRate", h.downRate},
                                                    {"term", h.term},
                                                    {"interestRate", h.interestRate},
                                                    {"downPayment", h.downPayment}};
    for (const auto& [name, value] : fields)
        checkNumber(report, where + "." + name, value);
}

void checkOffer(Report& report, const std::string& where, const Offer& o) {
    const std::pair<const char*, float> fields[] = {{"price", o.price},
                                                    {"marketValue", o.marketValue},
                                                    {"cashRequired", o.cashRequired},
                                                    {"loan", o.loan},
                                                    {"ncf", o.ncf},
                                                    {"interestRate", o.interestRate},
                                                    {"term", o.term},
                                                    {"upChance", o.upChance},
                                                    {"upRate", o.upRate},
                                                    {"downChance", o.downChance},
                                                    {"downRate", o.downRate}};
    for (const auto& [name, value] : fields)
        checkNumber(report, where + "." + name, value);
}

// Whether two amounts agree within the given number of dollars.
bool agree(double actual, double expected, double tolerance) {
    // Inclusive: a difference exactly equal to the tolerance still agrees.
    return std::fabs(actual - expected) <= tolerance;
}

}  // namespace

std::string seenNames(std::uint32_t bits) {
    // The order of this table fixes the order of the names in the message.
    static const std::pair<std::uint32_t, const char*> names[] = {
        {seenTitle, "title"},
        {seenSelfEmployed, "$500,000 milestone"},
        {seenFiveYearSmall, "five-year report, small scale"},
        {seenFiveYearLarge, "five-year report, large scale"},
        {seenFinalSummary, "final summary"},
        {seenTallColumn, "summary column above the axis"},
        {seenBankruptcy, "bankruptcy"},
        {seenHighScoreTable, "high-score table"},
        {seenInitials, "initials"},
        {seenWager, "wager"},
        {seenSale, "sale"},
        {seenSecondPage, "second page of the review"}};
    std::string out;
    for (const auto& [bit, name] : names) {
        // The separator goes only between names; bits with no entry are dropped.
        if (bits & bit) out += std::string(out.empty() ? "" : ", ") + name;
    }
    return out;
}

// Several bits can be set at once, since more than one screen's text can be showing.
std::uint32_t screensOnDisplay(const Screen& screen) {
    using screens::showing;
    std::uint32_t on = 0;
    if (showing(screen, "title")) on |= seenTitle;
    if (showing(screen, "milestone")) on |= seenSelfEmployed;
    if (showing(screen, "five_year")) {
        // The two scales of the five-year report are told apart by the axis labels at (22, 5).
        if (shows(screen, 22, 5, "0        100       200")) on |= seenFiveYearSmall;
        if (shows(screen, 22, 5, "0        200       400")) on |= seenFiveYearLarge;
    }
    if (autoplay::showsFinalSummary(screen)) {
        on |= seenFinalSummary;
        // The tall column is only looked for on the final summary, where the chart alone has a
        // coloured background.
        if (columnAboveAxisTop(screen)) on |= seenTallColumn;
    }
    if (showing(screen, "bankruptcy")) on |= seenBankruptcy;
    if (showing(screen, "table")) on |= seenHighScoreTable;
    if (showing(screen, "initials")) on |= seenInitials;
    if (showing(screen, "wager")) on |= seenWager;
    if (showing(screen, "sale_summary")) on |= seenSale;
    if (showing(screen, "page")) on |= seenSecondPage;
    return on;
}

std::string checkYearEnd(const Game& game, double largestAmount, long salesSinceTotalled) {
    const GameState& s = game.state;
    Report report;
    // Past 60 holdings the sums are skipped and only the count is reported.
    if (game.portfolio.size() > 60) {
        report << game.portfolio.size() << " holdings, more than 60; ";
        return report.str();
    }

    const double cash = s.cash, realEstate = s.realEstateValue, stocks = s.stocksValue,
                 oilGas = s.oilGasValue, debt = s.debt;
    // Five single-precision additions: each rounds by at most half a unit in the last place of
    // the running sum, which is far below a millionth of the amounts added.
    const double balances = cash + realEstate + stocks + oilGas - debt;
    const double balanceScale = std::fabs(cash) + std::fabs(realEstate) + std::fabs(stocks) +
                                std::fabs(oilGas) + std::fabs(debt);
    // The allowance is 2 dollars plus a millionth of the absolute amounts; for settle's account,
    // about 246 thousand in all, that is about 2.25.
    if (!agree(s.netWorth, balances, 2 + 1e-6 * balanceScale))
        report << "netWorth " << s.netWorth << " but the balances add up to " << balances << "; ";

    double sums[4] = {0, 0, 0, 0};
    double debtSum = 0;
    double magnitude = 0;
    // Rows are 1-based. A category outside 1 to 3 is reported and left out of every sum, debt
    // included.
    for (int row = 1; row <= game.portfolio.size(); ++row) {
        const Holding h = game.portfolio.at(row);
        const int category = static_cast<int>(h.category);
        if (category < 1 || category > 3) {
            report << "row " << row << " has category " << category << "; ";
            continue;
        }
        sums[category] += h.marketValue;
        debtSum += h.debt;
        magnitude += std::fabs(h.marketValue) + std::fabs(h.debt);
    }
    // The totals add the values before the ledger keeps 7 digits of them (half a unit in the
    // seventh digit each), in single precision (half a unit in the last place per addition).
    const double scale = game.portfolio.size() > 0 ? magnitude : largestAmount;
    const double cutBySales =
        game.portfolio.size() > 0 ? 0.0 : static_cast<double>(salesSinceTotalled);
    // For example, two holdings of magnitude 1,000,000 give 2 + 1e6 × (5e-7 + 1.2e-7) = 2.62
    // dollars. The count term takes at least one holding, so an empty portfolio still allows for
    // one addition.
    const double tolerance =
        2 + cutBySales + scale * (5e-7 + 6e-8 * std::max(1, game.portfolio.size()));
    const std::pair<const char*, std::pair<double, double>> totals[] = {
        {"realEstateValue", {realEstate, sums[1]}},
        {"stocksValue", {stocks, sums[2]}},
        {"oilGasValue", {oilGas, sums[3]}},
        {"debt", {debt, debtSum}}};
    // Every total that disagrees is reported, not only the first.
    for (const auto& [name, pair] : totals) {
        if (!agree(pair.first, pair.second, tolerance))
            report << name << " " << pair.first << " but the holdings add up to " << pair.second
                   << " (" << game.portfolio.size() << " holdings); ";
    }
    return report.str();
}

std::string checkFinite(const Game& game) {
    const GameState& s = game.state;
    Report report;
    const std::pair<const char*, float> fields[] = {{"cash", s.cash},
                                                    {"annualSavings", s.annualSavings},
                                                    {"netWorth", s.netWorth},
                                                    {"debt", s.debt},
                                                    {"realEstateValue", s.realEstateValue},
                                                    {"stocksValue", s.stocksValue},
                                                    {"oilGasValue", s.oilGasValue},
                                                    {"certainty", s.economy.certainty},
                                                    {"primeRate", s.economy.primeRate},
                                                    {"moneyMarketRate", s.economy.moneyMarketRate}};
    for (const auto& [name, value] : fields)
        checkNumber(report, name, value);
    for (std::size_t year = 0; year < s.netWorthHistory.size(); ++year)
        checkNumber(report, "netWorthHistory[" + std::to_string(year) + "]",
                    s.netWorthHistory[year]);
    // The offers are indexed 1 to 3.
    for (int n = 1; n <= 3; ++n)
        checkOffer(report, "offers[" + std::to_string(n) + "]", game.yearOffers.at(n));
    for (int row = 1; row <= game.portfolio.size(); ++row)
        checkHolding(report, "row " + std::to_string(row), game.portfolio.at(row));
    return report.str();
}

std::string checkScoreFile(const std::filesystem::path& path) {
    Report report;
    const ScoreTableRead table = readScoreTable(path);
    // An unreadable file ends the check at once; a size of zero is allowed further down.
    if (!table.readable) return "the high-score file cannot be read";
    const std::size_t size = table.image.bytes.size();
    // The file must hold exactly scoreTableLength records, or nothing.
    const std::size_t tableSize = static_cast<std::size_t>(scoreRecordSize) * scoreTableLength;
    if (size != 0 && size != tableSize)
        report << "the table holds " << size << " bytes, neither none nor ten records; ";
    // Starting at infinity lets record 1 hold any score. Each later score must not exceed the one
    // before, so equal scores pass.
    double previous = INFINITY;
    for (int r = 1; r <= scoreTableLength; ++r) {
        const double score = table.image.read(r).score();
        // Rejects NaN, infinities, negatives and fractions; 100.5 fails the floor comparison.
        if (!std::isfinite(score) || score < 0 || score != std::floor(score))
            report << "record " << r << " holds the score " << score << "; ";
        if (score > previous)
            report << "record " << r << " (" << score << ") ranks above record " << r - 1 << " ("
                   << previous << "); ";
        previous = score;
    }
    return report.str();
}

TempFolder::TempFolder(std::string_view name) {
    // The process id and the counter keep the folder names apart between processes and within one.
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("capitalium-" + std::string(name) + "-" + std::to_string(::getpid()) + "-" +
             std::to_string(counter++));
    // Clears any leftover folder of the same name, so the folder starts empty.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code form keeps the destructor from throwing when the removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

long environmentNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    // Trailing characters or a negative value also give the fallback, as with "12x" or "-1".
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 0 ? value : fallback;
}

long residentKiB() {
    // statm's first two fields are the total and resident sizes in pages. If the read fails,
    // resident stays -1 and the result is negative.
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = -1;
    statm >> size >> resident;
    // Pages are converted to KiB; with 4096-byte pages each counts 4.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void CountingSpeaker::tone(double, double) {
    ++tones;
    // The background is read when the tone starts, which is how the banner's tones are told apart.
    if (screen_.background() == colour::red) ++tunesOnRed;
}

void CountingSpeaker::playMusic(std::string_view) {
    ++music;
}

void GameWatcher::look() {
    const Game& game = *game_;
    const Screen& screen = game.screen;
    const GameState& s = game.state;
    // The screen's count of misplaced writes is checked first, so a nonzero count throws before
    // any other check.
    if (screen.misplacedWrites() != 0)
        throw SoakFault("a write started outside the 80 x 25 screen (" +
                        std::to_string(screen.misplacedWrites()) + " so far)");

    const std::uint32_t on = screensOnDisplay(screen);
    // Only screens that were not showing at the previous look count as appearing, so a screen held
    // across many looks counts once.
    const std::uint32_t appeared = on & ~onDisplay_;
    onDisplay_ = on;
    seen_ |= on;
    if (appeared & seenTitle) ++gamesStarted_;
    if (appeared & seenFinalSummary) ++completedGames_;
    if (appeared & seenSale) ++salesSinceTotalled_;
    if (appeared & seenBankruptcy) ++bankruptcies_;
    if (appeared & seenHighScoreTable) {
        ++gamesFinished_;
        // The file is checked each time the table appears, not only once per game.
        const std::string fault = checkScoreFile(scores_);
        if (!fault.empty()) throw SoakFault("high-score file: " + fault);
    }

    // A year lower than the last marks a new game, so the per-game allowances restart.
    if (s.year < lastYear_) {  // a new game
        largestAmount_ = 0;
        salesSinceTotalled_ = 0;
    }
    // The largest absolute total or debt of this game, which checkYearEnd uses as its scale when
    // no holdings remain.
    largestAmount_ = std::max({largestAmount_, std::fabs(double{s.realEstateValue}),
                               std::fabs(double{s.stocksValue}), std::fabs(double{s.oilGasValue}),
                               std::fabs(double{s.debt})});
    mostHoldings_ = std::max(mostHoldings_, game.portfolio.size());
    highestNetWorth_ = std::max(highestNetWorth_, s.netWorth);
    // Each rise in the year is a year end. Finiteness is checked first, and the sums only when
    // every number is finite.
    if (s.year > lastYear_) {
        ++yearEnds_;
        std::string fault = checkFinite(game);
        if (fault.empty()) fault = checkYearEnd(game, largestAmount_, salesSinceTotalled_);
        if (!fault.empty())
            throw SoakFault("after the year end into year " + std::to_string(s.year) + ": " +
                            fault);
        // A year end with holdings has summed them, so the sales allowance restarts; without
        // holdings the sales keep adding up.
        if (game.portfolio.size() > 0) salesSinceTotalled_ = 0;
    }
    // Kept after the checks, so the next look compares against this year.
    lastYear_ = s.year;
}

}  // namespace cap::soak
