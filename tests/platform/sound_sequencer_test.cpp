#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/sound_speaker.h"
#include "platform/sound/tone_sequencer.h"
#include "support/scripted_time.h"

namespace cap::sound {
namespace {

using test::ScriptedTime;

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

const std::vector<TickTone> milestoneTune = {{218, 2},     {291, 2}, {366, 2}, {436, 2.4},
                                             {32767, 2.4}, {366, 2}, {436, 6}};

class SequencerTest : public ::testing::Test {
  protected:
    ScriptedTime time;
    RecordingSink sink{time};
    ToneSequencer sequencer{time, sink};
};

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

TEST_F(SequencerTest, ToneQueuedWhileAnotherSoundsWaitsForItsEndThenStarts) {
    sequencer.tone({440, 1.0});
    time.spend(0.25);  // the game draws a screen
    sequencer.tone({220, 0.5});
    // Queued at once, so the sound has no gap, but the game is held until it starts.
    EXPECT_DOUBLE_EQ(sink.queuedAt[1], 0.25);
    EXPECT_DOUBLE_EQ(time.now(), 1.0);
    EXPECT_DOUBLE_EQ(sequencer.endOfQueue(), 1.5);
}

TEST_F(SequencerTest, ToneAfterSilenceStartsAtOnceWithoutMakingUpTheGap) {
    sequencer.tone({440, 1.0});
    time.spend(5.0);
    sequencer.tone({220, 0.5});
    EXPECT_DOUBLE_EQ(time.now(), 5.0);
    EXPECT_DOUBLE_EQ(sequencer.endOfQueue(), 5.5);
}

TEST_F(SequencerTest, ForegroundTuneReturnsAtItsEndBackgroundTuneAtOnce) {
    const std::vector<Tone> tune = {{330, 0.1}, {restFrequency, 0.05}, {440, 0.2}};
    sequencer.play(tune, ToneSequencer::Until::Ended);
    EXPECT_NEAR(time.now(), 0.35, 1e-12);

    sequencer.play(tune, ToneSequencer::Until::Queued);
    EXPECT_NEAR(time.now(), 0.35, 1e-12);
    EXPECT_NEAR(sequencer.endOfQueue(), 0.70, 1e-12);
    EXPECT_EQ(sink.tones.size(), 6u);
}

TEST_F(SequencerTest, LongTuneIsHandedOverOnlyShortlyBeforeEachToneSounds) {
    // Two hundred short notes: the sink must never be asked to hold the whole tune at once.
    std::vector<Tone> tune(200, Tone{440, 0.05});
    sequencer.play(tune, ToneSequencer::Until::Ended);
    double start = 0;
    for (std::size_t i = 0; i < tune.size(); ++i) {
        EXPECT_LE(start - sink.queuedAt[i], ToneSequencer::lookaheadSeconds + 0.05 + 1e-9) << i;
        start += 0.05;
    }
    EXPECT_NEAR(time.now(), 10.0, 1e-9);
}

// Notes given whole behave as the same tones given one by one (the game goes on once the last
// one sounds), but each is in the sink before the one ahead of it ends: a game that is slow to
// come back between two short notes cannot leave a gap in the tune.
TEST_F(SequencerTest, NotesGivenWholeReturnAtTheLastStartWithEveryNoteQueuedInTime) {
    const std::vector<Tone> notes = {
        {327, 0.11}, {12767, 0.016}, {restFrequency, 0.016}, {327, 0.11}, {163, 0.27}};
    sequencer.play(notes, ToneSequencer::Until::LastStarted);
    double start = 0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_LE(sink.queuedAt[i], std::max(start - 0.05, 0.0)) << i;
        if (i + 1 < notes.size()) start += notes[i].seconds;
    }
    EXPECT_NEAR(time.now(), start, 1e-12);
    EXPECT_NEAR(sequencer.endOfQueue(), start + 0.27, 1e-12);
}

TEST_F(SequencerTest, ToneWithoutDurationIsNeitherQueuedNorWaitedFor) {
    sequencer.tone({440, 1.0});
    sequencer.tone(toneFromTicks(440, 0));
    sequencer.tone(toneFromTicks(440, -3));
    sequencer.tone(toneFromTicks(440, std::nan("")));
    EXPECT_EQ(sink.tones.size(), 1u);
    EXPECT_DOUBLE_EQ(time.now(), 0.0);
}

TEST(ToneFromTicks, CutsEndlessDurationsToTheLongestTone) {
    EXPECT_DOUBLE_EQ(toneFromTicks(440, 1e300).seconds, longestToneTicks / ticksPerSecond);
    EXPECT_DOUBLE_EQ(toneFromTicks(440, HUGE_VAL).seconds, longestToneTicks / ticksPerSecond);
    EXPECT_DOUBLE_EQ(toneFromTicks(440, 18.2).seconds, 1.0);
}

class SpeakerTest : public ::testing::Test {
  protected:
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

TEST_F(SpeakerTest, BackgroundMusicLetsTheGameGoOn) {
    speaker->playMusic("MB T120 L4 CDEF");  // two seconds of music
    EXPECT_LT(time->now(), 2.0);
    speaker->tone(440, 18.2);  // follows the tune
    EXPECT_NEAR(time->now(), 2.0, 1e-9);
}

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

// Without sound every tone and tune still takes its time: the game waits exactly as long, at
// exactly the same moments, as with a speaker that sounds.
TEST(SilentSpeaker, WaitsAsLongAndAsOftenAsASpeakerThatSounds) {
    struct Case {
        const char* what;
        std::function<void(Speaker&)> play;
        double endsAt;  // when the game is back, in seconds
    };
    const Case cases[] = {
        {"milestone tune, back at its last note",
         [](Speaker& s) {
             for (const TickTone& t : milestoneTune)
                 s.tone(t.frequency, t.ticks);
         },
         12.8 / ticksPerSecond},
        {"milestone tune given whole, back at its last note",
         [](Speaker& s) {
             std::vector<Note> notes;
             for (const TickTone& t : milestoneTune)
                 notes.push_back({t.frequency, t.ticks});
             s.playNotes(notes);
         },
         12.8 / ticksPerSecond},
        {"both cash alarm tunes in the foreground",
         [](Speaker& s) {
             s.playMusic("MF T200 O0 P5 L2 EB");
             s.playMusic("MF T200 O0 P5 L2 BE");
         },
         2.88},
        {"a tone after background music waits for its end",
         [](Speaker& s) {
             s.playMusic("MB T120 L4 CDEF");
             s.tone(440, 18.2);
         },
         2.0},
    };
    for (const Case& c : cases) {
        auto soundingTime = std::make_unique<ScriptedTime>();
        ScriptedTime& sounding = *soundingTime;
        auto sink = std::make_unique<RecordingSink>(sounding);
        SequencedSpeaker heard(std::move(soundingTime), std::move(sink), nullptr);
        auto silentTime = std::make_unique<ScriptedTime>();
        ScriptedTime& silence = *silentTime;
        int bells = 0;
        const auto silent = openSilentSpeaker(std::move(silentTime), [&] { ++bells; });

        c.play(heard);
        c.play(*silent);
        EXPECT_NEAR(silence.now(), c.endsAt, 1e-9) << c.what;
        EXPECT_EQ(silence.waits(), sounding.waits()) << c.what;

        // The beep rings the bell and takes no time.
        silent->beep();
        EXPECT_EQ(bells, 1) << c.what;
        EXPECT_NEAR(silence.now(), c.endsAt, 1e-9) << c.what;
    }
}

}  // namespace
}  // namespace cap::sound
