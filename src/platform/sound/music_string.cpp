#include "platform/sound/music_string.h"

#include <cmath>
#include <optional>

namespace cap::sound {
namespace {

constexpr int lowestLength = 1;  // a whole note
constexpr int highestLength = 64;
constexpr int highestOctave = 6;
constexpr int highestNote = 84;
constexpr int slowestTempo = 32;
constexpr int fastestTempo = 255;
// More dots than this are read and ignored: each one makes a note half as long again, and a
// row of them would otherwise hold the game for ever.
constexpr int mostDots = 4;
// A of octave 3, counted in semitones from C of octave 0.
constexpr int concertA = 3 * 12 + 9;

class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : upper(text_[pos_]); }
    char take() { return atEnd() ? '\0' : upper(text_[pos_++]); }

    // The digits at the cursor. Long numbers are read whole but held at a ceiling far above
    // every valid value, so they are refused rather than wrapped.
    std::optional<int> number() {
        if (!isDigit(peek())) {
            skipVariable();
            return std::nullopt;
        }
        int value = 0;
        while (isDigit(peek())) {
            value = value * 10 + (take() - '0');
            if (value > 1'000'000) value = 1'000'000;
        }
        return value;
    }

    int dots() {
        int count = 0;
        while (peek() == '.') {
            take();
            ++count;
        }
        return count < mostDots ? count : mostDots;
    }

    // "=name;" and "X name;" hand the player a variable of a program; there is none here, so
    // the reference is passed over as a whole rather than read as notes.
    void skipVariable() {
        if (peek() != '=') return;
        skipThroughSemicolon();
    }
    void skipThroughSemicolon() {
        while (!atEnd() && take() != ';') {
        }
    }

  private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

    std::string_view text_;
    std::size_t pos_ = 0;
};

bool inRange(const std::optional<int>& n, int low, int high) {
    return n && *n >= low && *n <= high;
}

// Semitones above C of the same octave for the letters A to G.
int letterSemitone(char letter) {
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};
    return semitones[letter - 'A'];
}

void appendTone(Tune& tune, double frequency, double seconds) {
    if (!(seconds > 0)) return;
    if (frequency == restFrequency && !tune.tones.empty() &&
        tune.tones.back().frequency == restFrequency) {
        tune.tones.back().seconds += seconds;  // one rest rather than two in a row
        return;
    }
    tune.tones.push_back({frequency, seconds});
}

}  // namespace

double noteFrequency(int semitonesFromLowestC) {
    return 440.0 * std::exp2((semitonesFromLowestC - concertA) / 12.0);
}

Tune MusicReader::read(std::string_view music) {
    Tune tune;
    Cursor in(music);
    const auto lengthSeconds = [this](double length, int dots) {
        // A whole note is four quarter notes at the tempo.
        return 240.0 / (tempo_ * length) * std::pow(1.5, dots);
    };
    const auto note = [&](int semitone, double length, int dots) {
        const double seconds = lengthSeconds(length, dots);
        appendTone(tune, noteFrequency(semitone), seconds * articulation_);
        appendTone(tune, restFrequency, seconds * (1 - articulation_));
    };

    while (!in.atEnd()) {
        const char command = in.take();
        if (command >= 'A' && command <= 'G') {
            int semitone = octave_ * 12 + letterSemitone(command);
            if (in.peek() == '#' || in.peek() == '+') {
                in.take();
                ++semitone;
            } else if (in.peek() == '-') {
                in.take();
                --semitone;
            }
            const auto length = in.number();
            const int dots = in.dots();
            if (!length) {
                note(semitone, defaultLength_, dots);
            } else if (inRange(length, lowestLength, highestLength)) {
                note(semitone, *length, dots);
            }
            continue;
        }
        switch (command) {
            case 'N': {
                const auto n = in.number();
                const int dots = in.dots();
                if (n == 0) {
                    appendTone(tune, restFrequency, lengthSeconds(defaultLength_, dots));
                } else if (inRange(n, 1, highestNote)) {
                    note(*n - 1, defaultLength_, dots);
                }
                break;
            }
            case 'P': {
                const auto n = in.number();
                const int dots = in.dots();
                if (inRange(n, lowestLength, highestLength))
                    appendTone(tune, restFrequency, lengthSeconds(*n, dots));
                break;
            }
            case 'L': {
                const auto n = in.number();
                if (inRange(n, lowestLength, highestLength)) defaultLength_ = *n;
                break;
            }
            case 'O': {
                const auto n = in.number();
                if (inRange(n, 0, highestOctave)) octave_ = *n;
                break;
            }
            case 'T': {
                const auto n = in.number();
                if (inRange(n, slowestTempo, fastestTempo)) tempo_ = *n;
                break;
            }
            case '<':
                if (octave_ > 0) --octave_;
                break;
            case '>':
                if (octave_ < highestOctave) ++octave_;
                break;
            case 'M':
                switch (in.peek()) {
                    case 'F':
                        foreground_ = true;
                        break;
                    case 'B':
                        foreground_ = false;
                        break;
                    case 'N':
                        articulation_ = 7.0 / 8.0;
                        break;
                    case 'L':
                        articulation_ = 1.0;
                        break;
                    case 'S':
                        articulation_ = 3.0 / 4.0;
                        break;
                    default:
                        continue;  // not a mode: read the next letter as a command
                }
                in.take();
                break;
            case 'X':
                in.skipThroughSemicolon();
                break;
            default:
                break;  // blanks, semicolons and anything unknown
        }
    }
    tune.foreground = foreground_;
    return tune;
}

}  // namespace cap::sound
