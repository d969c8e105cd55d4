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

timespec timespecOf(std::chrono::nanoseconds sinceEpoch) {
    using namespace std::chrono;
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    timespec t{};
    t.tv_sec = static_cast<std::time_t>(wholeSeconds.count());
    t.tv_nsec = static_cast<long>((sinceEpoch - wholeSeconds).count());
    return t;
}

// Waits for a post until the deadline. glibc can wait against the monotonic clock, which the
// steady clock is; elsewhere only the wall clock can bound the wait, so the deadline is moved
// onto it.
int waitForPost(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    static_assert(steady_clock::is_steady);
#if defined(__GLIBC__)
    const timespec until = timespecOf(duration_cast<nanoseconds>(deadline.time_since_epoch()));
    return ::sem_clockwait(&wakeUp.semaphore, CLOCK_MONOTONIC, &until);
#else
    const auto onWallClock = system_clock::now() + (deadline - steady_clock::now());
    const timespec until = timespecOf(duration_cast<nanoseconds>(onWallClock.time_since_epoch()));
    return ::sem_timedwait(&wakeUp.semaphore, &until);
#endif
}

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
    while (!stopRequested() && steady_clock::now() < deadline) {
        if (wakeUp.ready) {
            if (waitForPost(deadline) == 0) {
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
