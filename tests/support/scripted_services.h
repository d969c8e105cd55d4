#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/commentary.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/speaker.h"

namespace cap::test {

// Keys typed in advance. When they run out the session ends (SessionEnded), which ends a
// scripted run cleanly.
class ScriptedKeyboard : public Keyboard {
  public:
    Key readKey() override;

    // Each character one key; '\r' is Enter and '\b' backspace.
    ScriptedKeyboard& type(std::string_view keys);
    ScriptedKeyboard& press(Key key);
    ScriptedKeyboard& extended(int scan) { return press(Key::extended(scan)); }

    std::size_t remaining() const { return keys_.size(); }
    std::size_t keysRead() const { return keysRead_; }

  private:
    std::deque<Key> keys_;
    std::size_t keysRead_ = 0;
};

// Records every sound the game makes, in order.
class ScriptedSpeaker : public Speaker {
  public:
    struct Tone {
        double frequency;
        double ticks;
        bool operator==(const Tone&) const = default;
    };

    void tone(double frequency, double ticks) override;
    void playMusic(std::string_view music) override;
    void beep() override;

    int beeps() const { return beeps_; }
    const std::vector<Tone>& tones() const { return tones_; }
    const std::vector<std::string>& music() const { return music_; }
    // Every sound as one line each ("beep", "tone 163 3", "music MF ..."), for order checks.
    const std::vector<std::string>& log() const { return log_; }
    void reset();

  private:
    int beeps_ = 0;
    std::vector<Tone> tones_;
    std::vector<std::string> music_;
    std::vector<std::string> log_;
};

// Keeps every outcome and chart the game puts into words, in order.
class RecordingCommentary : public Commentary {
  public:
    void outcome(std::string_view words) override { outcomes.emplace_back(words); }
    void chart(std::string_view words) override { charts.emplace_back(words); }

    std::vector<std::string> outcomes;
    std::vector<std::string> charts;
};

// A clock that stands still unless told otherwise; pauses are recorded, never slept.
class FixedClock : public Clock {
  public:
    explicit FixedClock(double seconds = 43200.0) : seconds_(seconds) {}
    double secondsSinceMidnight() override { return seconds_; }
    void pause(double seconds) override {
        paused_ += seconds;
        ++pauses_;
    }
    void set(double seconds) { seconds_ = seconds; }
    double totalPaused() const { return paused_; }
    int pauses() const { return pauses_; }

  private:
    double seconds_;
    double paused_ = 0;
    int pauses_ = 0;
};

// Hands out the draws a test lists, then a fixed value. Reseeds are counted and marked in the
// log, so a test can check that they come where they should.
class ScriptedRandom : public Random {
  public:
    explicit ScriptedRandom(std::vector<double> draws = {}, double afterwards = 0.5);
    double uniform() override;
    void reseedFromClock() override;

    ScriptedRandom& then(std::vector<double> draws);
    // Queues u = (n + 0.5) / k so that n(k) gives exactly n.
    ScriptedRandom& whole(int n, int k);

    int reseeds() const { return reseeds_; }
    std::size_t drawsTaken() const { return taken_; }
    std::size_t remaining() const { return draws_.size(); }
    // "u" for every draw and "R" for every reseed, in order.
    const std::string& log() const { return log_; }

  private:
    std::deque<double> draws_;
    double afterwards_;
    int reseeds_ = 0;
    std::size_t taken_ = 0;
    std::string log_;
};

}  // namespace cap::test
