#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/transcript.h"

namespace cap::test {

// The golden games that the tests of this folder replay, resume and read aloud: every
// transcript in tests/transcripts/golden, by its file's name without ".txt", in order.
const std::vector<std::string>& goldenNames();

// The golden game of that name, taken apart.
ParsedTranscript golden(const std::string& name);

// A case's name for its golden game: INSTANTIATE_TEST_SUITE_P(Games, Suite,
// ::testing::ValuesIn(goldenNames()), goldenCaseName) runs a suite once for each.
std::string goldenCaseName(const ::testing::TestParamInfo<std::string>& game);

}  // namespace cap::test
