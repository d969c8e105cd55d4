#pragma once

#include <chrono>

namespace cap {

// Set (from a signal handler) when the player asks the program to stop. Waits that do not go
// through the terminal, such as the end of a tune, look at it so that the program ends promptly.
void requestStop() noexcept;
bool stopRequested() noexcept;

// Sleeps until `deadline`, or until a stop is requested, whichever comes first; returns at once
// if either already has. The thread sleeps through it whole: a stop request wakes it, so
// nothing needs to look at the flag meanwhile.
void sleepUntilStopRequested(std::chrono::steady_clock::time_point deadline);

}  // namespace cap
