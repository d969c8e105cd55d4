#pragma once

namespace cap {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual double secondsSinceMidnight() = 0;
    // A short pause of the game, such as the blink of an alarm.
    virtual void pause(double seconds) = 0;
};

}  // namespace cap
