// The soak tests, and the search that picks the strategy player's seeds: run
//     soak_tests --find-seeds N
// when the game's draws change, to list what each of the seeds 1 to N reaches.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "soak_support.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--find-seeds") {
        char* end = nullptr;
        const long seeds = std::strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || seeds < 1) {
            std::cerr << "soak_tests: --find-seeds needs a count of seeds from 1 up\n";
            return 2;
        }
        cap::soak::findSeeds(seeds);
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
