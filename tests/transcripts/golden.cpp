/*
 * Lists the golden transcripts as the .txt files of the folder compiled in as
 * CAPITALIUM_TRANSCRIPTS, sorted once, and reads any of them by name into a parsed transcript for
 * parameterised tests.
 */
#include "transcripts/golden.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/case_name.h"

namespace cap::test {
namespace {

const std::filesystem::path folder = CAPITALIUM_TRANSCRIPTS;

}  // namespace

const std::vector<std::string>& goldenNames() {
    // Scanned once on first call; sorting fixes an order that directory_iterator does not give.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".txt") found.push_back(entry.path().stem().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }();
    return names;
}

ParsedTranscript golden(const std::string& name) {
    // Binary mode keeps the bytes unchanged, since replays compare text byte for byte.
    std::ifstream in(folder / (name + ".txt"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return parseTranscript(text.str());
}

std::string goldenCaseName(const ::testing::TestParamInfo<std::string>& game) {
    return caseName(game.param);
}

}  // namespace cap::test
