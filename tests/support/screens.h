#pragma once

#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace cap::screens {

// The screens the test players tell apart, each by texts at fixed places on it. The list is
// tests/support/screens.txt, built in; the end-to-end player reads the same file.

// Whether the named screen shows: every one of its markers holds. A name the list does not
// have is the caller's mistake and throws std::invalid_argument.
bool showing(const Screen& screen, std::string_view name);

// The first screen of the list that shows, empty when none does.
std::string_view onDisplay(const Screen& screen);

// The names of the list, in its order.
std::vector<std::string_view> names();

}  // namespace cap::screens
