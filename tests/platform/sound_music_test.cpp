/*
 * Checks that MusicReader turns a music string into a Tune of Tones, each a frequency and a length
 * in seconds with rests at restFrequency, plus a foreground flag. The cash alarm tests pin the
 * whole tone list. The Notation table checks the pitch and length of the first sounding note and
 * the length of the whole string. Other tests show that tempo, octave, length, articulation and
 * mode persist in a reader from one read to the next, that whatever cannot be read is skipped
 * without touching those settings, and that random bytes give only finite, bounded tones.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/music_string.h"

namespace cap::sound {
namespace {

// Rests count too, so a note's silent articulation tail adds to the total.
double totalSeconds(const Tune& tune) {
    double total = 0;
    for (const Tone& t : tune.tones)
        total += t.seconds;
    return total;
}

// The first tone that sounds.
Tone firstNote(const Tune& tune) {
    // Skips leading rests, such as the P5 of the cash alarm or the N0 of "N0 N46".
    for (const Tone& t : tune.tones)
        if (t.frequency != restFrequency) return t;
    return {};
}

TEST(MusicString, CashAlarmIsAFifthRestThenEAndBOfTheLowestOctave) {
    MusicReader reader;
    const Tune tune = reader.read("MF T200 O0 P5 L2 EB");
    EXPECT_TRUE(tune.foreground);
    // A whole note at 200 quarter notes a minute is 1.2 s: the fifth note 0.24 s, the half
    // notes 0.6 s each, of which the normal articulation sounds seven eighths.
    const double e0 = 440.0 * std::exp2(-41 / 12.0);  // 41.20 Hz
    const double b0 = 440.0 * std::exp2(-34 / 12.0);  // 61.74 Hz
    // Each note is followed by the rest of its silent eighth, so the tune lasts 0.24 + 2 × 0.6 =
    // 1.44 s.
    const std::vector<Tone> expected = {{restFrequency, 0.24},
                                        {e0, 0.525},
                                        {restFrequency, 0.075},
                                        {b0, 0.525},
                                        {restFrequency, 0.075}};
    ASSERT_EQ(tune.tones.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(tune.tones[i].frequency, expected[i].frequency, 1e-9) << i;
        EXPECT_NEAR(tune.tones[i].seconds, expected[i].seconds, 1e-12) << i;
    }
    // Pins the exponent arithmetic to the four-decimal values the other tests use for these two
    // notes.
    EXPECT_NEAR(e0, 41.2034, 1e-4);
    EXPECT_NEAR(b0, 61.7354, 1e-4);
}

TEST(MusicString, ReversedAlarmPlaysBThenE) {
    MusicReader reader;
    const Tune tune = reader.read("MF T200 O0 P5 L2 BE");
    // The opening rest, then each note with its trailing rest. Index 1 is the first note and index
    // 3 the second.
    ASSERT_EQ(tune.tones.size(), 5u);
    EXPECT_NEAR(tune.tones[1].frequency, 61.7354, 1e-4);
    EXPECT_NEAR(tune.tones[3].frequency, 41.2034, 1e-4);
}

// A music string as a test name, sign by sign, so that "O2A#" and "O2A+" stay apart.
std::string musicName(std::string_view music) {
    std::string name;
    for (const char ch : music) {
        // Each sign gets its own word, because gtest rejects two parameters that give the same
        // name.
        switch (ch) {
            case ' ':
                name += '_';
                break;
            case '#':
                name += "Sharp";
                break;
            case '+':
                name += "Plus";
                break;
            case '-':
                name += "Minus";
                break;
            case '.':
                name += "Dot";
                break;
            case '<':
                name += "Down";
                break;
            case '>':
                name += "Up";
                break;
            case ';':
                name += "Semicolon";
                break;
            case '=':
                name += "Equals";
                break;
            case '$':
                name += "Dollar";
                break;
            case '!':
                name += "Bang";
                break;
            case '?':
                name += "Query";
                break;
            default:
                // The cast to unsigned char keeps bytes such as \xff out of the negative range
                // that isalnum does not accept.
                if (std::isalnum(static_cast<unsigned char>(ch))) {
                    name += ch;
                } else {
                    char code[8];
                    // Any other byte becomes X and two hex digits; for example \x01 gives "X01".
                    // This keeps the name to letters and digits.
                    std::snprintf(code, sizeof code, "X%02X", static_cast<unsigned char>(ch));
                    name += code;
                }
        }
    }
    // gtest does not accept an empty test name, so the empty string needs a word of its own.
    return name.empty() ? "Empty" : name;
}

struct NoteCase {
    const char* music;
    double frequency;  // of the first note that sounds
    double sounding;   // its length in seconds
    double total;      // the whole string in seconds
};

// gtest finds this overload by name, so a failing case prints as its string and numbers rather
// than as raw bytes.
void PrintTo(const NoteCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.music)) << ": " << c.frequency << " Hz for "
        << c.sounding << " s of " << c.total << " s";
}

class MusicNoteTest : public ::testing::TestWithParam<NoteCase> {};

// Worked cases at the starting tempo of 120. Plain C is 523.25 Hz, so the reader starts in octave
// 4. Normal articulation sounds 7/8 of 0.5 s (0.4375 s) and MS sounds 3/4 (0.375 s). A dot
// multiplies the length by 1.5, so A4. lasts 0.75 s and A4.. lasts 1.125 s. N46 is A 440 and N0 is
// a rest of the current length. "O0<<A" stays at 55 Hz and "O6>>C" at 2093 Hz, because the octave
// does not move past 0 or 6.
TEST_P(MusicNoteTest, PitchAndLength) {
    const NoteCase& c = GetParam();
    MusicReader reader;
    const Tune tune = reader.read(c.music);
    const Tone note = firstNote(tune);
    // The tolerance is relative because the table's frequencies are rounded to about seven digits,
    // for example 261.6256.
    EXPECT_NEAR(note.frequency, c.frequency, c.frequency * 1e-5) << c.music;
    EXPECT_NEAR(note.seconds, c.sounding, 1e-9) << c.music;
    EXPECT_NEAR(totalSeconds(tune), c.total, 1e-9) << c.music;
}

// At the starting tempo of 120 a quarter note is half a second.
INSTANTIATE_TEST_SUITE_P(
    Notation, MusicNoteTest,
    ::testing::Values(NoteCase{"O3 A", 440, 0.4375, 0.5}, NoteCase{"o3 a", 440, 0.4375, 0.5},
                      NoteCase{"O3C", 261.6256, 0.4375, 0.5}, NoteCase{"C", 523.2511, 0.4375, 0.5},
                      NoteCase{"O2A#", 233.0819, 0.4375, 0.5},
                      NoteCase{"O2A+", 233.0819, 0.4375, 0.5},
                      NoteCase{"O2B-", 233.0819, 0.4375, 0.5}, NoteCase{"O3<A", 220, 0.4375, 0.5},
                      NoteCase{"O3>A", 880, 0.4375, 0.5}, NoteCase{"O0<<A", 55, 0.4375, 0.5},
                      NoteCase{"O6>>C", 2093.005, 0.4375, 0.5},
                      NoteCase{"N1", 32.70320, 0.4375, 0.5}, NoteCase{"N46", 440, 0.4375, 0.5},
                      NoteCase{"N0 N46", 440, 0.4375, 1.0}, NoteCase{"ML O3A", 440, 0.5, 0.5},
                      NoteCase{"MS O3A", 440, 0.375, 0.5}, NoteCase{"ML MN O3A", 440, 0.4375, 0.5},
                      NoteCase{"ML O3A8", 440, 0.25, 0.25}, NoteCase{"ML O3A4.", 440, 0.75, 0.75},
                      NoteCase{"ML O3A4..", 440, 1.125, 1.125},
                      NoteCase{"ML L1 O3A", 440, 2.0, 2.0}, NoteCase{"ML T60 O3A", 440, 1.0, 1.0},
                      NoteCase{"P4 ML O3A", 440, 0.5, 1.0}, NoteCase{"P2. ML O3A", 440, 0.5, 2.0},
                      NoteCase{"ML O3A;A", 440, 0.5, 1.0}),
    [](const ::testing::TestParamInfo<NoteCase>& c) { return musicName(c.param.music); });

TEST(MusicString, SettingsCarryOverToTheNextString) {
    MusicReader reader;
    // Every command in this string is a setting, so the tune it returns has no tones and only the
    // settings remain.
    reader.read("MB T60 O0 L1 ML");
    const Tune tune = reader.read("A");
    EXPECT_FALSE(tune.foreground);
    ASSERT_EQ(tune.tones.size(), 1u);
    // A of octave 0 is 55 Hz. A whole note at 60 quarter notes a minute lasts 4 s, and legato
    // gives it no trailing rest, so the tune is a single tone.
    EXPECT_NEAR(tune.tones[0].frequency, 55, 1e-9);
    EXPECT_NEAR(tune.tones[0].seconds, 4.0, 1e-9);
    // A string holding only MF still switches the reader back to the foreground.
    EXPECT_TRUE(reader.read("MF").foreground);
}

struct MalformedCase {
    const char* music;
    double total;  // seconds the string still plays, at the starting tempo and length
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.music)) << " plays " << c.total << " s";
}

class MalformedMusicTest : public ::testing::TestWithParam<MalformedCase> {};

// Each case must still play the tones of its readable part, and must leave the reader in a state
// that the next read can rely on.
TEST_P(MalformedMusicTest, WhatCannotBeReadIsSkippedAndTheRestPlays) {
    MusicReader reader;
    const Tune tune = reader.read(GetParam().music);
    EXPECT_NEAR(totalSeconds(tune), GetParam().total, 1e-9) << GetParam().music;
    // Nothing unreadable changed the settings: a plain A afterwards is A of octave 4, half a
    // second long.
    const Tune after = reader.read("MF MN A");
    EXPECT_NEAR(firstNote(after).frequency, 880, 1e-9) << GetParam().music;
    EXPECT_NEAR(totalSeconds(after), 0.5, 1e-9) << GetParam().music;
}

// Out-of-range arguments drop the whole command, so T31, T256, L0, L65, O7, O-1 and N85 change
// nothing. A note with a bad length, such as A0 or A65, plays nothing at all. A bare P or N plays
// nothing either. Forms with "=" or "X...$" are skipped up to their semicolon. Dots past the
// fourth add no length, so A with thirteen dots lasts 0.5 × 1.5⁴ ≈ 2.53 s.
INSTANTIATE_TEST_SUITE_P(
    Skipped, MalformedMusicTest,
    ::testing::Values(MalformedCase{"", 0}, MalformedCase{"T99999999999999999999 A", 0.5},
                      MalformedCase{"T31 A", 0.5}, MalformedCase{"T256", 0},
                      MalformedCase{"O7 O-1", 0}, MalformedCase{"L0 L65 A", 0.5},
                      MalformedCase{"A0 A65 A", 0.5}, MalformedCase{"P0 P65 P", 0},
                      MalformedCase{"N85 N", 0}, MalformedCase{"T O L", 0},
                      MalformedCase{"MZ A", 0.5}, MalformedCase{"M", 0},
                      MalformedCase{"#-+.;!?", 0}, MalformedCase{"H I J K Q R S U V W Y Z", 0},
                      MalformedCase{"O=octave;A", 0.5}, MalformedCase{"XSUBTUNE$;A", 0.5},
                      MalformedCase{"X", 0},
                      MalformedCase{"A.............", 0.5 * 1.5 * 1.5 * 1.5 * 1.5},
                      MalformedCase{"\x01\xff\x80 A", 0.5}),
    [](const ::testing::TestParamInfo<MalformedCase>& c) { return musicName(c.param.music); });

TEST(MusicString, RandomBytesGiveOnlyPlayableTones) {
    // The fixed seed makes any failing string reproducible. Odd rounds use arbitrary bytes and
    // even rounds printable ones, with lengths from 0 to 96.
    std::mt19937 generator(20260101);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> printable(32, 126);
    for (int round = 0; round < 3000; ++round) {
        std::string music(static_cast<std::size_t>(round % 97), ' ');
        for (char& c : music)
            c = static_cast<char>(round % 2 ? byte(generator) : printable(generator));
        MusicReader reader;
        const Tune tune = reader.read(music);
        // Each character yields at most one note and its trailing rest, which bounds the tone
        // count at twice the length.
        ASSERT_LE(tune.tones.size(), 2 * music.size()) << music;
        for (const Tone& t : tune.tones) {
            ASSERT_TRUE(std::isfinite(t.seconds) && t.seconds > 0) << music;
            // The longest note: a whole note at the slowest tempo, with four dots.
            ASSERT_LE(t.seconds, 240.0 / 32 * 1.5 * 1.5 * 1.5 * 1.5 + 1e-9) << music;
            // Sounding notes stay between C of octave 0, about 32.7 Hz, and the top of octave 6 at
            // a few kilohertz, well inside 15 to 8000 Hz.
            ASSERT_TRUE(t.frequency == restFrequency || (t.frequency > 15 && t.frequency < 8000))
                << music;
        }
    }
}

}  // namespace
}  // namespace cap::sound
