#pragma once

namespace cap::sound {

// The time the speaker keeps its tones by, in seconds from an arbitrary start. Injected so
// that the order of waits can be checked against a scripted time.
class TimeSource {
  public:
    virtual ~TimeSource() = default;
    virtual double now() = 0;
    // Returns once now() has reached the given time; at once when it already has.
    virtual void waitUntil(double seconds) = 0;
};

// The machine's monotonic clock; waits sleep the calling thread.
class SteadyTimeSource final : public TimeSource {
  public:
    SteadyTimeSource();
    double now() override;
    void waitUntil(double seconds) override;

  private:
    double origin_;
};

// Time that passes only by waiting: a wait moves it straight to its end. For output nobody
// listens to as it is made, such as a WAV file, so the game never waits in real time.
class LogicalTimeSource final : public TimeSource {
  public:
    double now() override { return now_; }
    void waitUntil(double seconds) override {
        if (seconds > now_) now_ = seconds;
    }

  private:
    double now_ = 0;
};

}  // namespace cap::sound
