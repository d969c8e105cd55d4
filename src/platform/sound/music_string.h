#pragma once

#include <string_view>
#include <vector>

#include "platform/sound/tone.h"

namespace cap::sound {

// A music string turned into tones.
struct Tune {
    bool foreground = true;  // MF: the player waits for the end; MB: it goes on at once
    std::vector<Tone> tones;
};

// Reads music strings such as "MF T200 O0 P5 L2 EB". The settings a string makes (octave,
// tempo, default length, articulation, foreground or background) stay for the strings that
// follow, so a tune can be written as several strings.
//
//   A to G     a note of the current octave; then # or + (sharp) or - (flat), an optional length
//              (1 to 64: 4 is a quarter note) and dots, each making the note half as long again
//   N n        note n of the whole range (1 to 84, C of octave 0 is 1), 0 a rest
//   P n, P n.  a rest of length n (1 to 64), dots as for notes
//   L n        the default length (1 to 64), 4 to begin with
//   O n        the octave (0 to 6), 4 to begin with; < and > go one octave down and up
//   T n        tempo in quarter notes a minute (32 to 255), 120 to begin with
//   ML MN MS   legato (the full length sounds), normal (7/8) and staccato (3/4)
//   MF MB      foreground and background
//
// Octave 3 starts with middle C, and A of octave 3 is 440 Hz, in equal temperament. Letters may
// be in either case; blanks and semicolons are ignored. Anything that cannot be read (an unknown
// letter, a number out of range, a command without its number) is skipped, and the rest of the
// string still plays.
class MusicReader {
  public:
    Tune read(std::string_view music);

  private:
    int octave_ = 4;
    double tempo_ = 120;
    double defaultLength_ = 4;
    double articulation_ = 7.0 / 8.0;
    bool foreground_ = true;
};

// The frequency of note n of the whole range, 0 being C of octave 0.
double noteFrequency(int semitonesFromLowestC);

}  // namespace cap::sound
