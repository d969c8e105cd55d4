#pragma once

#include <vector>

#include "platform/sound/time_source.h"

namespace cap::test {

// The speaker's time, moved only when the speaker waits or the test says the game spent some.
// Every wait is recorded, so two speakers can be held to the same timing.
class ScriptedTime : public sound::TimeSource {
  public:
    double now() override { return now_; }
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

}  // namespace cap::test
