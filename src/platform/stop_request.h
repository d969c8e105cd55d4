#pragma once

namespace cap {

// Set (from a signal handler) when the player asks the program to stop. Waits that do not go
// through the terminal, such as the end of a tune, look at it so that the program ends promptly.
void requestStop() noexcept;
bool stopRequested() noexcept;

}  // namespace cap
