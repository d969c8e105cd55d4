#pragma once

#include <array>
#include <string>

#include "kernel/climate.h"
#include "kernel/offer.h"

namespace cap {

// The climate, its certainty and the two rates of the current year.
struct EconomyState {
    int econCode = 3;      // 1, 3, 5, 7 or 9: the climate's name and factor follow from it
    float certainty = 50;  // percent, 1 to 99
    float primeRate = 8.8f;
    std::string primeText = " 8.8";
    float moneyMarketRate = 7.6f;
    std::string moneyMarketText = " 7.6";
};

// What a new player is given: the inheritance, and the savings from the job that every year end
// adds to cash (the first year's come with the inheritance).
inline constexpr float inheritance = 100000;
inline constexpr float yearlySavings = 5000;

// Every variable of one game. A value-initialised GameState holds the starting values of a new
// game, except the monitor type, which the start-up asks for.
struct GameState {
    // Balances.
    int year = 1;
    float cash = inheritance + yearlySavings;
    float annualSavings = yearlySavings;
    float netWorth = inheritance + yearlySavings;
    float debt = 0;
    float realEstateValue = 0;
    float stocksValue = 0;
    float oilGasValue = 0;

    EconomyState economy;
    std::array<float, 21> netWorthHistory{};  // indexed by year, 1 to 20
    int completedYear = 0;
    bool largeChartScale = false;

    // Display.
    bool colorMonitor = false;

    // Milestones.
    bool selfEmployed = false;
    bool millionReached = false;

    // Events: the WIRENOTE's last table position, which the next line must not repeat.
    int lastEventRow = 0;
};

// Net worth as every transaction recomputes it: cash and holdings less debt.
inline void recomputeNetWorth(GameState& s) {
    s.netWorth = s.cash + s.realEstateValue + s.stocksValue - s.debt + s.oilGasValue;
}

}  // namespace cap
