#include "platform/audio/tone_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace cap::audio {
namespace {

using sound::Tone;

constexpr int rate = 8000;                   // small numbers of samples
constexpr std::size_t stopAfter = rate / 2;  // half a second of silence lets the device stop

// The samples the tones make one after another, as the device should play them.
std::vector<float> rendered(const std::vector<Tone>& tones) {
    sound::SquareWave wave(rate);
    std::vector<float> samples;
    for (const Tone& tone : tones) {
        const auto length = static_cast<std::size_t>(wave.start(tone));
        const std::size_t at = samples.size();
        samples.resize(at + length);
        wave.render(samples.data() + at, length);
    }
    return samples;
}

// The device as a test drives it: the callback runs when the test calls it, the device stops
// itself when the callback says so, and the game's stops and starts are counted.
class ScriptedDevice : public DeviceSwitch {
  public:
    void stop() override {
        ++stops;
        running = false;
    }
    void start() override {
        ++starts;
        running = true;
    }

    // Up to `frames` samples in buffers of `buffer`, as long as the device runs.
    std::vector<float> play(ToneRing& ring, std::size_t frames, std::size_t buffer = 97) {
        std::vector<float> samples;
        while (running && samples.size() < frames) {
            const std::size_t at = samples.size();
            samples.resize(at + buffer);
            if (!ring.fill(samples.data() + at, buffer)) running = false;
        }
        return samples;
    }

    bool running = true;
    int stops = 0;
    int starts = 0;
};

std::vector<float> withSilence(std::vector<float> samples, std::size_t length) {
    samples.resize(length, 0.0f);
    return samples;
}

const std::vector<Tone> tune = {
    {440, 0.010}, {1000, 0.023}, {restFrequency, 0.005}, {700, 0.017}, {220, 0.031}};

// Whatever the device's buffer, the tones come out one after another, each whole, then silence.
TEST(ToneRing, TonesComeOutInOrderAndWhole) {
    const std::vector<float> expected = rendered(tune);
    for (const std::size_t buffer :
         {std::size_t{1}, std::size_t{64}, std::size_t{97}, std::size_t{4096}}) {
        SCOPED_TRACE("buffers of " + std::to_string(buffer));
        ScriptedDevice device;
        ToneRing ring(rate, device);
        for (const Tone& tone : tune)
            EXPECT_TRUE(ring.queue(tone));
        const std::size_t length = expected.size() + 300;
        std::vector<float> played = device.play(ring, length, buffer);
        played.resize(length);
        EXPECT_EQ(played, withSilence(expected, length));
        EXPECT_EQ(device.stops, 0) << "a running device is never restarted";
    }
}

// With the device not taking samples, the game still never waits: the queue takes what it can
// hold and drops the rest, which overwrite none of what it took.
TEST(ToneRing, AFullQueueDropsRatherThanBlocks) {
    ScriptedDevice device;
    ToneRing ring(rate, device);
    std::vector<Tone> kept;
    for (std::size_t i = 0; i < ToneRing::capacity + 10; ++i) {
        const Tone tone{200.0 + static_cast<double>(i), 0.001};
        const bool taken = ring.queue(tone);
        EXPECT_EQ(taken, i < ToneRing::capacity) << "tone " << i;
        if (taken) kept.push_back(tone);
    }
    const std::vector<float> expected = rendered(kept);
    const std::size_t length = expected.size() + 100;
    std::vector<float> played = device.play(ring, length, 64);
    played.resize(length);
    EXPECT_EQ(played, withSilence(expected, length));
    // Once played, there is room again.
    EXPECT_TRUE(ring.queue({300, 0.001}));
}

// Half a second of silence lets the device stop; the next tone starts it again, once, and the
// tones behind it find it running.
TEST(ToneRing, AfterTheDeviceStopsTheNextToneRestartsItExactlyOnce) {
    ScriptedDevice device;
    ToneRing ring(rate, device);
    const std::size_t buffer = 64;
    const std::vector<float> silence = device.play(ring, 10 * stopAfter, buffer);
    ASSERT_FALSE(device.running) << "the device never let go";
    EXPECT_GE(silence.size(), stopAfter);
    EXPECT_LT(silence.size(), stopAfter + buffer);

    for (const Tone& tone : tune)
        ring.queue(tone);
    EXPECT_EQ(device.stops, 1);
    EXPECT_EQ(device.starts, 1);
    EXPECT_TRUE(device.running);

    const std::vector<float> expected = rendered(tune);
    // The tune, then again half a second of silence before the device stops.
    const std::vector<float> played = device.play(ring, 10 * stopAfter, buffer);
    EXPECT_FALSE(device.running);
    ASSERT_GE(played.size(), expected.size() + stopAfter);
    EXPECT_EQ(std::vector<float>(played.begin(), played.begin() + expected.size()), expected);
    EXPECT_EQ(device.starts, 1);
}

// A tone queued just before the callback decides to stop, while it decides, or just after it
// has let the device stop: in each case it is played whole and the device ends up running.
TEST(ToneRing, AToneQueuedAsTheCallbackDecidesToStopIsNeverLost) {
    enum class When { beforeTheDecision, whileDeciding, afterTheDeviceStopped };
    const struct {
        const char* what;
        When when;
        int restarts;
    } cases[] = {
        {"queued before the decision", When::beforeTheDecision, 0},
        {"queued while the callback decides", When::whileDeciding, 1},
        {"queued after the device stopped", When::afterTheDeviceStopped, 1},
    };
    const Tone tone{523, 0.02};
    const std::vector<float> expected = rendered({tone});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDevice device;
        ToneRing* ringSeen = nullptr;
        bool queuedInside = false;
        ToneRing ring(rate, device, [&] {
            if (c.when == When::whileDeciding && !queuedInside) {
                queuedInside = true;
                ringSeen->queue(tone);
            }
        });
        ringSeen = &ring;
        const std::size_t buffer = 50;
        // Silence up to one buffer short of the decision.
        const std::size_t lead = (stopAfter / buffer - 1) * buffer;
        ASSERT_EQ(device.play(ring, lead, buffer).size(), lead);
        ASSERT_TRUE(device.running);
        if (c.when == When::beforeTheDecision) ring.queue(tone);
        std::vector<float> played = device.play(ring, buffer, buffer);
        if (c.when == When::afterTheDeviceStopped) {
            ASSERT_FALSE(device.running);
            ring.queue(tone);
        }
        ASSERT_TRUE(device.running);
        const std::vector<float> rest = device.play(ring, expected.size() + buffer, buffer);
        played.insert(played.end(), rest.begin(), rest.end());
        // The tone, whole, after whatever silence came before it.
        const auto first =
            std::find_if(played.begin(), played.end(), [](float sample) { return sample != 0.0f; });
        ASSERT_NE(first, played.end()) << "the tone was lost";
        const auto start = static_cast<std::size_t>(first - played.begin());
        const auto expectedStart =
            static_cast<std::size_t>(std::find_if(expected.begin(), expected.end(),
                                                  [](float sample) { return sample != 0.0f; }) -
                                     expected.begin());
        ASSERT_GE(start, expectedStart);
        ASSERT_GE(played.size(), start - expectedStart + expected.size());
        EXPECT_EQ(std::vector<float>(
                      played.begin() + static_cast<long>(start - expectedStart),
                      played.begin() + static_cast<long>(start - expectedStart + expected.size())),
                  expected);
        EXPECT_EQ(device.stops, c.restarts);
        EXPECT_EQ(device.starts, c.restarts);
    }
}

// The device's callback on a thread of its own, as the audio library runs it: it calls the
// callback while it runs and stops itself when the callback says so; stopping it waits for a
// callback under way to finish.
class ThreadedDevice : public DeviceSwitch {
  public:
    void stop() override {
        const std::lock_guard inCallback(callback_);
        const std::lock_guard lock(mutex_);
        running_ = false;
        ++stops_;
    }
    void start() override {
        const std::lock_guard lock(mutex_);
        running_ = true;
        ++starts_;
        wake_.notify_all();
    }

    void run(ToneRing& ring) {
        thread_ = std::thread([this, &ring] {
            std::array<float, 64> buffer{};
            for (;;) {
                {
                    std::unique_lock lock(mutex_);
                    wake_.wait(lock, [this] { return running_ || quit_; });
                    if (quit_) return;
                }
                const std::lock_guard inCallback(callback_);
                const bool goOn = ring.fill(buffer.data(), buffer.size());
                // Silence is left out: what counts is the tones' samples and their order.
                for (const float sample : buffer)
                    if (sample != 0.0f) heard_.push_back(sample);
                if (!goOn) {
                    const std::lock_guard lock(mutex_);
                    running_ = false;
                }
            }
        });
    }

    bool running() {
        const std::lock_guard lock(mutex_);
        return running_;
    }

    // Ends the thread; what it heard.
    std::vector<float> finish() {
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
            wake_.notify_all();
        }
        thread_.join();
        return heard_;
    }

    int stops() const { return stops_; }
    int starts() const { return starts_; }

  private:
    std::mutex callback_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = true;
    bool quit_ = false;
    int stops_ = 0;
    int starts_ = 0;
    std::thread thread_;
    std::vector<float> heard_;
};

void waitUntilStopped(ThreadedDevice& device) {
    while (device.running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The game and the callback at full speed on two threads, the game now and then waiting for the
// device to stop so that its next tone must restart it: every tone the queue took is played,
// whole and in order, and each restart stops and starts the device once.
TEST(ToneRing, TwoThreadsLoseNoToneAndRestartCleanly) {
    ThreadedDevice device;
    ToneRing ring(rate, device);
    device.run(ring);
    std::mt19937 random(12);
    std::vector<Tone> taken;
    int waitedForStops = 0;
    for (int i = 0; i < 3000; ++i) {
        const Tone tone{std::uniform_real_distribution<double>(150, 1500)(random),
                        std::uniform_int_distribution<int>(2, 40)(random) / double{rate}};
        if (ring.queue(tone)) taken.push_back(tone);
        if (i % 500 == 250) {
            waitUntilStopped(device);
            ++waitedForStops;
        }
    }
    waitUntilStopped(device);
    const std::vector<float> heard = device.finish();

    std::vector<float> expected = rendered(taken);
    expected.erase(std::remove(expected.begin(), expected.end(), 0.0f), expected.end());
    EXPECT_EQ(heard.size(), expected.size());
    EXPECT_TRUE(heard == expected) << "the tones did not come out whole and in order";
    EXPECT_GE(device.stops(), waitedForStops);
    EXPECT_EQ(device.starts(), device.stops());
}

}  // namespace
}  // namespace cap::audio
