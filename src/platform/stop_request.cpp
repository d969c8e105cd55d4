#include "platform/stop_request.h"

#include <semaphore.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <thread>

namespace cap {
namespace {

// Lock-free, so that setting it is safe inside a signal handler.
std::atomic<bool> stopFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Posted with the stop request to wake a sleeper at once; sem_post, unlike the standard
// library's waits, may be called from a signal handler.
struct StopWakeUp {
    sem_t semaphore{};
    bool ready = false;
    StopWakeUp() { ready = ::sem_init(&semaphore, 0, 0) == 0; }
};
StopWakeUp wakeUp;

}  // namespace

void requestStop() noexcept {
    stopFlag.store(true, std::memory_order_relaxed);
    if (wakeUp.ready) {
        const int savedErrno = errno;
        ::sem_post(&wakeUp.semaphore);
        errno = savedErrno;
    }
}

bool stopRequested() noexcept {
    return stopFlag.load(std::memory_order_relaxed);
}

void sleepUntilStopRequested(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(deadline.time_since_epoch());
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    timespec until{};
    until.tv_sec = static_cast<std::time_t>(wholeSeconds.count());
    until.tv_nsec = static_cast<long>((sinceEpoch - wholeSeconds).count());
    // The steady clock is the monotonic one, which sem_clockwait takes.
    static_assert(steady_clock::is_steady);
    while (!stopRequested() && steady_clock::now() < deadline) {
        if (wakeUp.ready) {
            if (::sem_clockwait(&wakeUp.semaphore, CLOCK_MONOTONIC, &until) == 0) {
                // Passed on, so that a wait in another thread wakes as well.
                ::sem_post(&wakeUp.semaphore);
                return;
            }
            if (errno == ETIMEDOUT) return;
            if (errno == EINTR) continue;  // another signal; the loop looks again
        }
        // Without a semaphore to wait on, short steps keep a stop prompt all the same.
        std::this_thread::sleep_until(std::min(deadline, steady_clock::now() + 50ms));
    }
}

}  // namespace cap
