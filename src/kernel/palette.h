#pragma once

namespace cap {

class Game;
class Screen;
struct GameState;

// Every colour the game puts on the screen, by what it is for. The palette decides what each
// looks like on a colour and on a monochrome monitor; a screen only names the role.
enum class Role {
    // The start-up, before the monitor is known: the same on both.
    Title,
    Welcome,
    MonitorQuestion,
    MonitorChosen,  // the palette the chosen monitor starts with
    // The year menu, its header and the cash alarm.
    Normal,
    BalanceValues,
    HeaderText,  // what follows the balance values
    BoughtOffer,
    RiskLine,
    CashAlarm,
    CashAlarmGap,  // between two flashes of the alarm
    // The review's risk figures, each in its own colour.
    UpChance,
    UpRate,
    DownChance,
    DownRate,
    RateBracket,
    // The sale's summary.
    SaleHeading,
    SaleText,
    // The WIRENOTE: its text, its lines, the rule of a monochrome screen and the banner's pieces.
    WirenoteText,
    WirenoteLine,
    WirenoteRule,
    WirenoteRed,
    WirenoteWhite,
    WirenoteBlue,
    WirenoteYear,
    // The wager: the banner's pieces, its terms and its question.
    WagerRed,
    WagerWhite,
    WagerBlue,
    WagerWord,
    WagerTerms,
    WagerQuestion,
    // The year end's waiting message and what follows it.
    Processing,
    AfterProcessing,
    // The milestones.
    MilestoneHeading,
    MilestoneText,
    MillionBanner,
    MillionFigure,
    // The five-year report and its five bars.
    ReportText,
    ReportBarCyan,
    ReportBarRed,
    ReportBarGreen,
    ReportBarGrey,
    ReportBarBrown,
    ReportProcessing,
    // The final summary: the same on both monitors but for the chart's cells.
    SummaryName,
    SummaryTitle,
    SummaryChart,
    SummaryCell,
    // The bankruptcy and the high-score entry: the same on both monitors.
    BankruptcyBlinking,
    Bankruptcy,
    GameOver,
    HighScoreFlash,
    HighScoreText,
    // The high-score table.
    ScoreTable,  // the last role
};
inline constexpr int roleCount = static_cast<int>(Role::ScoreTable) + 1;

// A setting a role leaves as it is.
inline constexpr int unchanged = -1;

// What a role puts in force on one monitor: a foreground (16 added when it blinks), a background
// and the border. A role may keep the border it finds, or keep all three.
struct Colours {
    int foreground = unchanged;
    int background = unchanged;
    int border = unchanged;
    bool operator==(const Colours&) const = default;
};

Colours roleColours(Role role, bool colorMonitor);

// Puts the role's colours on the game's monitor in force.
void useColours(Screen& screen, const GameState& state, Role role);

}  // namespace cap
