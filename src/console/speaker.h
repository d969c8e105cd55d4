#pragma once

#include <string_view>

namespace cap {

// Clock ticks of the PC timer: tone durations are counted in these.
inline constexpr double ticksPerSecond = 18.2;
// A tone of this frequency is a silent rest.
inline constexpr double restFrequency = 32767.0;

class Speaker {
  public:
    virtual ~Speaker() = default;
    // Queues a tone that starts when the one before it ends; returns once it has started, so
    // the game goes on while the last tone of a tune still sounds.
    virtual void tone(double frequency, double ticks) = 0;
    // Plays a music string ("MF T200 O0 P5 L2 EB") and returns when it has ended.
    virtual void playMusic(std::string_view music) = 0;
    // The standard beep for a refused key or answer.
    virtual void beep() = 0;
};

}  // namespace cap
