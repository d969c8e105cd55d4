/*
 * Checks when a ToneSequencer, and the SequencedSpeaker built on it, hand control back to the game
 * and which tones they pass on. ScriptedTime moves only through the sequencer's waits or the
 * test's spend calls. RecordingSink stamps each tone with that clock, so hand-over times can be
 * compared with start times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "console/sound/sound_speaker.h"
#include "console/sound/tone_sequencer.h"

namespace cap::sound {
namespace {

// Time that moves only when the speaker waits or the test says the game spent some.
class ScriptedTime : public TimeSource {
  public:
    double now() override { return now_; }
    // Every requested time is logged, but the clock never moves back: a wait for a moment already
    // past leaves now unchanged.
    void waitUntil(double seconds) override {
        waits_.push_back(seconds);
        if (seconds > now_) now_ = seconds;
    }
    void spend(double seconds) { now_ += seconds; }
    const std::vector<double>& waits() const { return waits_; }

  private:
    double now_ = 0;
    std::vector<double> waits_;
};

// Remembers each tone with the time it was handed over.
class RecordingSink : public ToneSink {
  public:
    explicit RecordingSink(TimeSource& time) : time_(time) {}
    void queue(const Tone& tone) override {
        tones.push_back(tone);
        queuedAt.push_back(time_.now());
    }
    std::vector<Tone> tones;
    std::vector<double> queuedAt;

  private:
    TimeSource& time_;
};

struct TickTone {
    double frequency;
    double ticks;
};

// Frequencies with durations in ticks; the ticks add up to 12.8 before the last tone and 18.8 with
// it.
const std::vector<TickTone> milestoneTune = {{218, 2},     {291, 2}, {366, 2}, {436, 2.4},
                                             {32767, 2.4}, {366, 2}, {436, 6}};

// Members are built in declaration order, and the sink needs the clock while the sequencer needs
// both.
class SequencerTest : public ::testing::Test {
  protected:
    ScriptedTime time;
    RecordingSink sink{time};
    ToneSequencer sequencer{time, sink};
};

// Each call returns when its tone starts, at the ticks before it over ticksPerSecond, so the sixth
// returns at 12.8 ticks while the queue runs on to 18.8.
TEST_F(SequencerTest, EachToneReturnsWhenItStartsAndTheLastSoundsOnWhileTheGameGoesOn) {
    double start = 0;
    for (const TickTone& t : milestoneTune) {
        sequencer.tone(toneFromTicks(t.frequency, t.ticks));
        EXPECT_DOUBLE_EQ(time.now(), start) << "tone " << t.frequency << " " << t.ticks;
        start += t.ticks / ticksPerSecond;
    }
    // Back with the game while (436, 6) still sounds: it ends a third of a second later.
    EXPECT_NEAR(time.now(), 12.8 / ticksPerSecond, 1e-12);
    EXPECT_NEAR(sequencer.endOfQueue(), 18.8 / ticksPerSecond, 1e-12);
    ASSERT_EQ(sink.tones.size(), milestoneTune.size());
    for (std::size_t i = 0; i < milestoneTune.size(); ++i) {
        EXPECT_EQ(sink.tones[i].frequency, milestoneTune[i].frequency);
        EXPECT_DOUBLE_EQ(sink.tones[i].seconds, milestoneTune[i].ticks / ticksPerSecond);
    }
}

// The second tone reaches the sink at 0.25 but the call waits until the first ends at 1.0, so the
// second ends at 1.5.
TEST_F(SequencerTest, ToneQueuedWhileAnotherSoundsWaitsForItsEndThenStarts) {
    sequencer.tone({440, 1.0});
    time.spend(0.25);  // the game draws a screen
    sequencer.tone({220, 0.5});
    // Queued at once, so the sound has no gap, but the game is held until it starts.
    EXPECT_DOUBLE_EQ(sink.queuedAt[1], 0.25);
    EXPECT_DOUBLE_EQ(time.now(), 1.0);
    EXPECT_DOUBLE_EQ(sequencer.endOfQueue(), 1.5);
}

// The queue is empty after five seconds, so the next tone starts at 5.0 rather than at 1.0, and
// ends at 5.5.
TEST_F(SequencerTest, ToneAfterSilenceStartsAtOnceWithoutMakingUpTheGap) {
    sequencer.tone({440, 1.0});
    time.spend(5.0);
    sequencer.tone({220, 0.5});
    EXPECT_DOUBLE_EQ(time.now(), 5.0);
    EXPECT_DOUBLE_EQ(sequencer.endOfQueue(), 5.5);
}

// The rest counts as a tone: 0.1 + 0.05 + 0.2 = 0.35 s. In the foreground the call returns at
// 0.35; in the background it returns at once and the queue reaches 0.70.
TEST_F(SequencerTest, ForegroundTuneReturnsAtItsEndBackgroundTuneAtOnce) {
    const std::vector<Tone> tune = {{330, 0.1}, {restFrequency, 0.05}, {440, 0.2}};
    sequencer.play(tune, true);
    EXPECT_NEAR(time.now(), 0.35, 1e-12);

    sequencer.play(tune, false);
    EXPECT_NEAR(time.now(), 0.35, 1e-12);
    EXPECT_NEAR(sequencer.endOfQueue(), 0.70, 1e-12);
    EXPECT_EQ(sink.tones.size(), 6u);
}

TEST_F(SequencerTest, LongTuneIsHandedOverOnlyShortlyBeforeEachToneSounds) {
    // Two hundred short notes: the sink must never be asked to hold the whole tune at once.
    std::vector<Tone> tune(200, Tone{440, 0.05});
    sequencer.play(tune, true);
    double start = 0;
    for (std::size_t i = 0; i < tune.size(); ++i) {
        // Tone i starts at 0.05 i and may reach the sink at most the lookahead plus one note
        // earlier.
        EXPECT_LE(start - sink.queuedAt[i], ToneSequencer::lookaheadSeconds + 0.05 + 1e-9) << i;
        start += 0.05;
    }
    EXPECT_NEAR(time.now(), 10.0, 1e-9);
}

// Only the first tone is queued, and since the call returns when that tone starts, the clock stays
// at 0.
TEST_F(SequencerTest, ToneWithoutDurationIsNeitherQueuedNorWaitedFor) {
    sequencer.tone({440, 1.0});
    sequencer.tone(toneFromTicks(440, 0));
    sequencer.tone(toneFromTicks(440, -3));
    sequencer.tone(toneFromTicks(440, std::nan("")));
    EXPECT_EQ(sink.tones.size(), 1u);
    EXPECT_DOUBLE_EQ(time.now(), 0.0);
}

// These expectations make 18.2 ticks one second, and cap huge or infinite tick counts at
// longestToneTicks.
TEST(ToneFromTicks, CutsEndlessDurationsToTheLongestTone) {
    EXPECT_DOUBLE_EQ(toneFromTicks(440, 1e300).seconds, longestToneTicks / ticksPerSecond);
    EXPECT_DOUBLE_EQ(toneFromTicks(440, HUGE_VAL).seconds, longestToneTicks / ticksPerSecond);
    EXPECT_DOUBLE_EQ(toneFromTicks(440, 18.2).seconds, 1.0);
}

class SpeakerTest : public ::testing::Test {
  protected:
    // The speaker owns the clock and the sink; the raw pointers only read them while the speaker
    // lives.
    SpeakerTest() {
        auto t = std::make_unique<ScriptedTime>();
        auto s = std::make_unique<RecordingSink>(*t);
        time = t.get();
        sink = s.get();
        speaker =
            std::make_unique<SequencedSpeaker>(std::move(t), std::move(s), [this] { ++bells; });
    }
    ScriptedTime* time;
    RecordingSink* sink;
    std::unique_ptr<SequencedSpeaker> speaker;
    int bells = 0;
};

TEST_F(SpeakerTest, CashAlarmTuneHoldsTheGameUntilItsEnd) {
    speaker->playMusic("MF T200 O0 P5 L2 EB");
    EXPECT_NEAR(time->now(), 1.44, 1e-9);
    speaker->playMusic("MF T200 O0 P5 L2 BE");
    EXPECT_NEAR(time->now(), 2.88, 1e-9);
    EXPECT_EQ(bells, 0);
}

// MB returns before the two seconds are up. The one-second tone queues behind the tune, so its
// call waits until the tune ends.
TEST_F(SpeakerTest, BackgroundMusicLetsTheGameGoOn) {
    speaker->playMusic("MB T120 L4 CDEF");  // two seconds of music
    EXPECT_LT(time->now(), 2.0);
    speaker->tone(440, 18.2);  // follows the tune
    EXPECT_NEAR(time->now(), 2.0, 1e-9);
}

// The 3-tick tone starts at once, and the second queues behind it, so that call returns at 3
// ticks. Each beep calls the bell and queues nothing.
TEST_F(SpeakerTest, TonesTakeTheirTicksAndTheBeepOnlyRingsTheBell) {
    speaker->tone(163, 3);
    speaker->tone(12767, 0.3);
    speaker->beep();
    speaker->beep();
    EXPECT_EQ(bells, 2);
    ASSERT_EQ(sink->tones.size(), 2u);
    EXPECT_EQ(sink->tones[1], (Tone{12767, 0.3 / ticksPerSecond}));
    EXPECT_NEAR(time->now(), 3 / ticksPerSecond, 1e-12);
}

// Neither tone nor playMusic rings the bell; beep does, once.
TEST(SilentSpeaker, RingsTheBellForTheBeepAndIgnoresTones) {
    int bells = 0;
    SilentSpeaker speaker([&] { ++bells; });
    speaker.tone(440, 1000);
    speaker.playMusic("MF T32 L1 CCCCCCCC");
    speaker.beep();
    EXPECT_EQ(bells, 1);
}

}  // namespace
}  // namespace cap::sound
