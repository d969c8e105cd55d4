#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace cap::test {

// gtest accepts only letters, digits and underscores in the name of a parameterised case, and
// ctest lists the tests by that same name. This turns a case's description into one: words are
// joined with capitals, and two numbers are kept apart by an underscore, so "50/60: 49 falls"
// becomes "50_60_49Falls" and "bond at prime 8.8" becomes "BondAtPrime8_8". A description that
// holds no letter or digit gives "Empty".
std::string caseName(std::string_view description);

// A number as a test name, written out in full in its shortest exact form: -812345 gives
// "Minus812345", 0.5 gives "0_5", 4e9 gives "4000000000".
std::string numberName(float value);

// A name generator for INSTANTIATE_TEST_SUITE_P: each case is named by what its PrintTo writes.
struct PrintedCaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& c) const {
        return caseName(::testing::PrintToString(c.param));
    }
};

}  // namespace cap::test
