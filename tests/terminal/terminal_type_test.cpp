/*
 * Checks that unusableTerminalType accepts common terminal types and refuses an unset or empty
 * TERM, an unknown type and one without cursor addressing, each with a readable one-line refusal.
 * Results depend on the descriptions installed where the test runs.
 */
#include "platform/terminal/terminal_type.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cap::terminal {
namespace {

// Read from the system's terminal descriptions, as the game reads them.
TEST(TerminalType, RefusesTypesThatCannotShowTheGame) {
    struct Case {
        const char* term;
        // Only this fragment must appear in the refusal, so wording around it may change without
        // breaking the test.
        std::optional<std::string> says;  // a part of the refusal, nothing when accepted
    };
    const Case cases[] = {
        {"xterm-256color", std::nullopt},
        {"tmux-256color", std::nullopt},
        {"screen", std::nullopt},
        {"linux", std::nullopt},
        {"vt100", std::nullopt},
        {"dumb", "the terminal type 'dumb' has no cursor addressing"},
        {nullptr, "TERM is not set"},
        {"", "TERM is empty"},
        {"no-such-terminal-type", "the terminal type 'no-such-terminal-type' is unknown"},
    };
    for (const Case& c : cases) {
        // c.term may be null, so messages use this name instead.
        const std::string name = c.term ? c.term : "(unset)";
        const auto refusal = unusableTerminalType(c.term);
        if (!c.says) {
            EXPECT_EQ(refusal, std::nullopt) << name;
            continue;
        }
        ASSERT_TRUE(refusal.has_value()) << name;
        EXPECT_NE(refusal->find(*c.says), std::string::npos) << name << ": " << *refusal;
        EXPECT_EQ(refusal->find('\n'), std::string::npos) << name << ": one line";
        // Guards the empty TERM case against a refusal that quotes a blank type name.
        EXPECT_EQ(refusal->find("''"), std::string::npos) << name << ": names no empty type";
    }
}

}  // namespace
}  // namespace cap::terminal
