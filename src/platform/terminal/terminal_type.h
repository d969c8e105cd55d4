#pragma once

#include <optional>
#include <string>

namespace cap::terminal {

// Why the terminal type `name` (the value of TERM, null when unset) cannot show the game: one
// sentence naming the type and what it lacks. Nothing when it can.
std::optional<std::string> unusableTerminalType(const char* name);

}  // namespace cap::terminal
