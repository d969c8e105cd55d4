#pragma once

#include "support/scripted_services.h"

namespace cap::test {

// The uniform draw that makes whole(u * (65 - upChance) + 5) come out as downChance.
inline double downChanceRoll(int downChance, int upChance) {
    return upChance >= 65 ? 0.5 : (downChance - 5 + 0.5) / (65 - upChance);
}

// The draws of one real-estate valuation, given as the whole numbers each draw should yield.
struct EstateRolls {
    int farmClass = 0;  // n(2): 1 puts FARM LAND in the middle class
    int mid = 0;        // n(150)
    int low = 0;        // n(70)
    int top = 0;        // n(75)
    int pricing = 0;    // n(100): 0-85 at value, 86-95 bargain, 96-99 overpriced
    int percent = 50;   // n(100): the tenths of a percent of the difference
    int upChance = 30;  // n(66)
    int downChance = 20;
    int upRate = 10;        // n(91) + 5
    int downRate = 5;       // n(91) + 5
    int termRoll = 0;       // n(5)
    int earlyTermRoll = 0;  // n(3), drawn only in years 1 to 10
    int rateRoll = 1;       // n(100)
    int downPayment = 0;    // n(4)
    int ncfSign = 50;       // n(100): 25 and above earn
    double ncfFactor = 0.5;
};

inline void queueEstate(ScriptedRandom& random, const EstateRolls& d, bool earlyYear) {
    random.whole(d.farmClass, 2).whole(d.mid, 150).whole(d.low, 70).whole(d.top, 75);
    random.whole(d.pricing, 100).whole(d.percent, 100);
    random.whole(d.upChance, 66);
    const int upChance = d.upChance < 5 ? 5 : d.upChance;
    random.then({downChanceRoll(d.downChance, upChance)});
    random.whole(d.upRate - 5, 91).whole(d.downRate - 5, 91);
    random.whole(d.termRoll, 5);
    if (earlyYear) random.whole(d.earlyTermRoll, 3);
    random.whole(d.rateRoll, 100).whole(d.downPayment, 4);
    random.whole(d.ncfSign, 100).then({d.ncfFactor});
}

// The draws of one stock, bond or oil-and-gas valuation.
struct SecurityRolls {
    int marketValue = 20000;  // 1,000 to 49,999
    double ncfFactor = 0.5;
    int upChance = 30;  // n(66)
    int downChance = 20;
    int upRate = 10;   // n(61) + 5
    int downRate = 5;  // n(91) + 5
};

inline void queueSecurity(ScriptedRandom& random, const SecurityRolls& d) {
    random.whole(d.marketValue - 1000, 49000).then({d.ncfFactor});
    random.whole(d.upChance, 66);
    const int upChance = d.upChance == 0 ? 2 : d.upChance;
    random.then({downChanceRoll(d.downChance, upChance)});
    random.whole(d.upRate - 5, 61).whole(d.downRate - 5, 91);
}

// The category and row draws of one menu position: d = n(5), then the row n(10).
inline void queueOfferChoice(ScriptedRandom& random, int categoryRoll, int rowRoll) {
    random.whole(categoryRoll, 5).whole(rowRoll, 10);
}

}  // namespace cap::test
