#include "platform/stop_request.h"

#include <atomic>

namespace cap {
namespace {

// Lock-free, so that setting it is safe inside a signal handler.
std::atomic<bool> stopFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void requestStop() noexcept {
    stopFlag.store(true, std::memory_order_relaxed);
}

bool stopRequested() noexcept {
    return stopFlag.load(std::memory_order_relaxed);
}

}  // namespace cap
