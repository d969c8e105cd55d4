#include "platform/stop_request.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/sound/time_source.h"

namespace cap {
namespace {

using namespace std::chrono_literals;

extern "C" void requestStopOnSignal(int) {
    requestStop();
}

// How a stop reaches a tone's wait: before it starts, or while it sleeps, by a signal to the
// sleeping thread or by another thread.
enum class StopArrives { before, bySignalToTheSleeper, fromAnotherThread };

// Each case runs in a child process, so the flag never leaks into the other tests. Without the
// stop the wait would last an hour; the alarm ends a child that sleeps on, and the case fails.
TEST(StopRequest, EndsAToneWait) {
    const struct {
        const char* what;
        StopArrives when;
    } cases[] = {
        {"requested before the wait", StopArrives::before},
        {"a signal to the sleeping thread", StopArrives::bySignalToTheSleeper},
        {"requested by another thread", StopArrives::fromAnotherThread},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                ::alarm(20);
                struct sigaction action {};
                sigemptyset(&action.sa_mask);
                action.sa_flags = SA_RESTART;
                action.sa_handler = requestStopOnSignal;
                ::sigaction(SIGUSR1, &action, nullptr);
                const pthread_t sleeper = ::pthread_self();
                std::thread stopper;
                if (c.when == StopArrives::before) requestStop();
                if (c.when == StopArrives::bySignalToTheSleeper) {
                    stopper = std::thread([sleeper] {
                        std::this_thread::sleep_for(100ms);
                        ::pthread_kill(sleeper, SIGUSR1);
                    });
                }
                if (c.when == StopArrives::fromAnotherThread) {
                    // Blocked here, so the signal cannot be what wakes the sleeper.
                    sigset_t blocked;
                    sigemptyset(&blocked);
                    sigaddset(&blocked, SIGUSR1);
                    ::pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
                    stopper = std::thread([] {
                        std::this_thread::sleep_for(100ms);
                        requestStop();
                    });
                }
                sound::SteadyTimeSource time;
                time.waitUntil(time.now() + 3600.0);
                const bool stopped = stopRequested();
                if (stopper.joinable()) stopper.join();
                std::exit(stopped ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST(StopRequest, IsClearUntilRequested) {
    EXPECT_FALSE(stopRequested());
}

long voluntarySwitchesOfThisThread() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// A tune's wait sleeps once to its end, not in steps that look at the stop flag: a game with
// many silent tunes would otherwise wake the processor many times a second for nothing.
TEST(StopRequest, AWaitWithoutStopSleepsOnceToItsEnd) {
    sound::SteadyTimeSource time;
    const double end = time.now() + 0.3;
    const long before = voluntarySwitchesOfThisThread();
    time.waitUntil(end);
    const long switches = voluntarySwitchesOfThisThread() - before;
    EXPECT_GE(time.now(), end);
    // One sleep; a second in case the scheduler puts in one of its own.
    EXPECT_LE(switches, 2);
}

}  // namespace
}  // namespace cap
