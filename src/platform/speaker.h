#pragma once

#include <span>
#include <string_view>

namespace cap {

// Clock ticks of the PC timer: tone durations are counted in these.
inline constexpr double ticksPerSecond = 18.2;
// A tone of this frequency is a silent rest.
inline constexpr double restFrequency = 32767.0;

// One tone of a tune: a frequency held for a number of clock ticks.
struct Note {
    double frequency;
    double ticks;
};

class Speaker {
  public:
    virtual ~Speaker() = default;
    // Queues a tone that starts when the one before it ends; returns once it has started, so
    // the game goes on while the last tone of a tune still sounds.
    virtual void tone(double frequency, double ticks) = 0;
    // The notes one after another, as the same tones one by one: returns once the last has
    // started. A speaker that sounds hands them over ahead of time, so that a slow turn of the
    // game between two short notes never leaves a gap in the tune.
    virtual void playNotes(std::span<const Note> notes) {
        for (const Note& note : notes)
            tone(note.frequency, note.ticks);
    }
    // Plays a music string ("MF T200 O0 P5 L2 EB") and returns when it has ended.
    virtual void playMusic(std::string_view music) = 0;
    // The standard beep for a refused key or answer.
    virtual void beep() = 0;
};

}  // namespace cap
