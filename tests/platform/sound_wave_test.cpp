/*
 * Checks the WAV-file speaker and SquareWave together. Tones played through openWavSpeaker are
 * read back from a temporary file as 16-bit samples. Each tone is checked against the tick
 * timeline for its position, its frequency measured from rising zero crossings, its level, and the
 * runs of sound between silences. WavFileTest gives each test its own file and removes it
 * afterwards. record plays the ticks, destroys the speaker and then reads the file. Other tests
 * cover the header, a file that is whole while the speaker is still open, drift over many short
 * tones, real-time silences capped at longestGapSeconds, and SquareWave's silent frequencies,
 * fades and piecewise rendering.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/sound_speaker.h"
#include "platform/sound/square_wave.h"
#include "platform/sound/wav_writer.h"
#include "support/scripted_time.h"

namespace cap::sound {
namespace {

constexpr int rate = defaultSampleRate;
// Lets a tolerance of one millisecond, or a fade of two, be given in samples.
constexpr double millisecond = rate / 1000.0;  // in samples

struct TickTone {
    double frequency;
    double ticks;
};

// The 32767 entry renders as silence, which splits the tune into two runs of sound.
const std::vector<TickTone> milestoneTune = {{218, 2},     {291, 2}, {366, 2}, {436, 2.4},
                                             {32767, 2.4}, {366, 2}, {436, 6}};

// 12767 Hz is audible and lies under half the sample rate. The 0.3-tick 32767 entries are the
// short silences between notes.
const std::vector<TickTone> wagerFanfare = {
    {163, 3},     {218, 3}, {275, 3},     {327, 3}, {12767, 0.3}, {327, 2},
    {32767, 0.3}, {327, 2}, {32767, 0.3}, {275, 3}, {32767, 0.3}, {275, 2},
    {32767, 0.3}, {275, 2}, {218, 3},     {275, 3}, {218, 3},     {163, 5}};

struct Wav {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::uint32_t riffSize = 0;
    std::uint32_t dataSize = 0;
    std::uintmax_t fileSize = 0;
    // Left empty when readWav finds no standard header, so every later check fails rather than
    // reading garbage.
    std::vector<double> samples;  // -1 to 1
};

std::uint32_t little(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    // Builds the value from the highest byte down. For example, bytes 0x10 0x27 give 0x2710.
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// Reads the file as any player would: the header first, then as many samples as it announces.
Wav readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
    Wav w;
    w.fileSize = b.size();
    // Accepts only the 44-byte layout, with a 16-byte fmt chunk directly followed by the data
    // chunk. Anything else returns with only fileSize set.
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " ||
        std::string(b.begin() + 36, b.begin() + 40) != "data")
        return w;
    w.riffSize = little(b, 4, 4);
    w.channels = static_cast<int>(little(b, 22, 2));
    w.sampleRate = static_cast<int>(little(b, 24, 4));
    w.bits = static_cast<int>(little(b, 34, 2));
    w.dataSize = little(b, 40, 4);
    // Reads no further than dataSize announces, even if the file is longer, and stops at the end
    // of a shorter file. The i + 1 check skips a trailing half sample.
    for (std::size_t i = 44; i + 1 < b.size() && i < 44 + w.dataSize; i += 2)
        w.samples.push_back(static_cast<std::int16_t>(little(b, i, 2)) / 32768.0);
    return w;
}

// Frequency from the rising zero crossings, interpolated between samples.
double measuredFrequency(const std::vector<double>& s, std::size_t from, std::size_t to) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            // Linear interpolation between the two samples: -0.2 followed by 0.6 puts the crossing
            // a quarter of the way past i - 1.
            const double at = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
            if (crossings == 0) first = at;
            last = at;
            ++crossings;
        }
    }
    // With fewer than two crossings there is no whole period, and 0 fails any frequency
    // expectation.
    if (crossings < 2) return 0;
    // The crossings span crossings - 1 periods. For example, 3 crossings 200 samples apart give 2
    // / 200 × rate Hz.
    return (crossings - 1) / (last - first) * rate;
}

double peak(const std::vector<double>& s, std::size_t from, std::size_t to) {
    double p = 0;
    for (std::size_t i = from; i < to; ++i)
        p = std::max(p, std::abs(s[i]));
    return p;
}

// Runs of sound between silences, as (first sample, length).
std::vector<std::pair<std::size_t, std::size_t>> soundingRuns(const std::vector<double>& s) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == 0) {
            ++i;
            continue;
        }
        // A ramp may pass through zero for a sample or two; a silence is longer than that.
        std::size_t end = i;
        std::size_t zeros = 0;
        // A run ends only after eight zeros in a row. end stays one past its last nonzero sample.
        for (std::size_t j = i; j < s.size() && zeros < 8; ++j) {
            if (s[j] == 0) {
                ++zeros;
            } else {
                zeros = 0;
                end = j + 1;
            }
        }
        runs.emplace_back(i, end - i);
        // The zeros after the run are skipped by the check at the top of the loop.
        i = end;
    }
    return runs;
}

class WavFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The gtest random seed and the test name keep concurrent runs and separate tests from
        // sharing a file.
        path = std::filesystem::temp_directory_path() /
               ("capitalium_sound_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav");
    }
    void TearDown() override { std::filesystem::remove(path); }

    Wav record(const std::vector<TickTone>& tones) {
        auto speaker = openWavSpeaker(path, nullptr);
        EXPECT_NE(speaker, nullptr);
        if (!speaker) return {};
        for (const TickTone& t : tones)
            speaker->tone(t.frequency, t.ticks);
        speaker.reset();
        return readWav(path);
    }

    // Each tone where the timeline puts it: audible ones at their frequency, rests silent.
    void expectTones(const Wav& wav, const std::vector<TickTone>& tones) {
        double start = 0;
        for (const TickTone& t : tones) {
            const double seconds = t.ticks / ticksPerSecond;
            // Both ends are rounded from the running start, so a tone's bounds do not drift with
            // the rounding of earlier tones.
            const auto from = static_cast<std::size_t>(std::llround(start * rate));
            const auto to = static_cast<std::size_t>(std::llround((start + seconds) * rate));
            start += seconds;
            ASSERT_LE(to, wav.samples.size());
            if (t.frequency == restFrequency) {
                EXPECT_EQ(peak(wav.samples, from, to), 0.0) << "rest at " << from;
                continue;
            }
            // Leave out the fades at either end (two milliseconds each).
            const auto inner = static_cast<std::size_t>(2 * millisecond);
            const double f = measuredFrequency(wav.samples, from + inner, to - inner);
            EXPECT_NEAR(f, t.frequency, t.frequency * 0.01) << "tone at " << from;
            const double level = peak(wav.samples, from + inner, to - inner);
            // A steady tone must be clearly audible yet stay under half of full scale.
            EXPECT_GT(level, 0.15) << "tone " << t.frequency;
            EXPECT_LT(level, 0.5) << "tone " << t.frequency;
        }
        const double expectedSamples = start * rate;
        // The total length must match the summed ticks to within one sample.
        EXPECT_NEAR(static_cast<double>(wav.samples.size()), expectedSamples, 1.0);
    }

    std::filesystem::path path;
};

TEST_F(WavFileTest, MilestoneTuneIsWrittenToneForTone) {
    const Wav wav = record(milestoneTune);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sampleRate, rate);
    EXPECT_EQ(wav.bits, 16);
    // The RIFF size counts every byte after its first 8. The data size counts every byte after the
    // 44-byte header.
    EXPECT_EQ(wav.riffSize, wav.fileSize - 8);
    EXPECT_EQ(wav.dataSize, wav.fileSize - 44);
    expectTones(wav, milestoneTune);

    // Two runs of sound around the rest of 2.4 ticks: 8.4 ticks, then 8 ticks.
    const auto runs = soundingRuns(wav.samples);
    ASSERT_EQ(runs.size(), 2u);
    // The first run is 2 + 2 + 2 + 2.4 = 8.4 ticks. The second starts after the 2.4-tick rest, at
    // 10.8 ticks, and lasts 2 + 6 = 8 ticks.
    EXPECT_NEAR(static_cast<double>(runs[0].second), 8.4 / ticksPerSecond * rate, millisecond);
    EXPECT_NEAR(static_cast<double>(runs[1].first), 10.8 / ticksPerSecond * rate, millisecond);
    EXPECT_NEAR(static_cast<double>(runs[1].second), 8.0 / ticksPerSecond * rate, millisecond);
}

TEST_F(WavFileTest, WagerFanfareKeepsItsHighToneAndItsShortGaps) {
    const Wav wav = record(wagerFanfare);
    expectTones(wav, wagerFanfare);

    // Sound, gap, sound...: the 12767 Hz tone belongs to the first run, the silent 32767 tones
    // part the others.
    const std::vector<double> runTicks = {3 + 3 + 3 + 3 + 0.3 + 2, 2, 3, 2, 2 + 3 + 3 + 3 + 5};
    // Four 0.3-tick silences split the fanfare into five runs.
    const auto runs = soundingRuns(wav.samples);
    ASSERT_EQ(runs.size(), runTicks.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_NEAR(static_cast<double>(runs[i].second), runTicks[i] / ticksPerSecond * rate,
                    millisecond)
            << "run " << i;
}

TEST_F(WavFileTest, CashAlarmTuneHasItsRestAndTwoLowNotes) {
    {
        auto speaker = openWavSpeaker(path, nullptr);
        ASSERT_NE(speaker, nullptr);
        speaker->playMusic("MF T200 O0 P5 L2 EB");
    }
    const Wav wav = readWav(path);
    // The 0.24 s rest plus two half notes of 0.6 s each, silent eighths included, make 1.44 s.
    EXPECT_NEAR(static_cast<double>(wav.samples.size()), 1.44 * rate, 1.0);
    const auto runs = soundingRuns(wav.samples);
    ASSERT_EQ(runs.size(), 2u);
    // The rest of a fifth note, then E and B each starting 0.6 s apart.
    EXPECT_NEAR(static_cast<double>(runs[0].first), 0.24 * rate, millisecond);
    // B starts one half note after E: 0.24 + 0.6 = 0.84 s.
    EXPECT_NEAR(static_cast<double>(runs[1].first), 0.84 * rate, millisecond);
    EXPECT_NEAR(static_cast<double>(runs[0].second), 0.525 * rate, millisecond);
    EXPECT_NEAR(static_cast<double>(runs[1].second), 0.525 * rate, millisecond);
    const auto middle = [&](std::size_t r) {
        // Trimming 100 samples from each end keeps the fades out of the measurement.
        return measuredFrequency(wav.samples, runs[r].first + 100,
                                 runs[r].first + runs[r].second - 100);
    };
    EXPECT_NEAR(middle(0), 41.2034, 41.2034 * 0.01);
    EXPECT_NEAR(middle(1), 61.7354, 61.7354 * 0.01);
}

TEST_F(WavFileTest, FileIsCompleteBeforeTheSpeakerIsClosed) {
    // A game stopped by a signal never closes its speaker: the file must already be whole.
    auto speaker = openWavSpeaker(path, nullptr);
    ASSERT_NE(speaker, nullptr);
    speaker->tone(436, 6);
    // The file is read while the speaker is still open.
    const Wav wav = readWav(path);
    EXPECT_EQ(wav.dataSize, wav.fileSize - 44);
    EXPECT_NEAR(static_cast<double>(wav.samples.size()), 6 / ticksPerSecond * rate, 1.0);
}

TEST_F(WavFileTest, ManyShortTonesDoNotDriftFromTheirTotalLength) {
    // 0.3 ticks is not a whole number of samples: about 791.2 at 18.2 ticks a second and 48 kHz.
    // Rounding each tone alone would lose about 200 samples over a thousand tones.
    std::vector<TickTone> tones(1000, TickTone{440, 0.3});
    const Wav wav = record(tones);
    EXPECT_NEAR(static_cast<double>(wav.samples.size()), 300 / ticksPerSecond * rate, 1.0);
}

// With real time the file keeps the silences of the game, a long one cut short; sounds that
// follow one another without a pause stay joined.
TEST_F(WavFileTest, KeepsTheSilencesBetweenSoundsUpToTheLongestGap) {
    {
        auto time = std::make_unique<test::ScriptedTime>();
        test::ScriptedTime& clock = *time;
        // The scripted clock lets the speaker see when the game plays each tone.
        auto speaker = openWavSpeaker(path, nullptr, {}, std::move(time));
        ASSERT_NE(speaker, nullptr);
        // 1.82 ticks is 0.1 s.
        speaker->tone(440, 1.82);  // 0.1 s, starting at 0
        clock.spend(0.6);          // the game goes on for 0.6 s: 0.5 s of silence
        speaker->tone(660, 1.82);
        clock.spend(100);  // a long wait for a key
        speaker->tone(880, 1.82);
        speaker->tone(440, 1.82);  // follows at once
    }
    const Wav wav = readWav(path);
    const double gap = WavToneSink::longestGapSeconds;
    const auto runs = soundingRuns(wav.samples);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_NEAR(static_cast<double>(runs[0].first), 0, millisecond);
    EXPECT_NEAR(static_cast<double>(runs[1].first), 0.6 * rate, millisecond);
    // The second tone ends at 0.7 s, and the long wait adds only the capped gap before the third.
    EXPECT_NEAR(static_cast<double>(runs[2].first), (0.7 + gap) * rate, millisecond);
    // The last two tones follow without a pause, so they form one run of 0.2 s.
    EXPECT_NEAR(static_cast<double>(runs[2].second), 0.2 * rate, millisecond);
    EXPECT_NEAR(static_cast<double>(wav.samples.size()), (0.9 + gap) * rate, 1.0);
}

TEST(WavWriter, UnwritablePlaceGivesNoSpeaker) {
    // An unwritable path gives a null speaker, not an exception.
    EXPECT_EQ(openWavSpeaker("/nonexistent-directory/x.wav", nullptr), nullptr);
}

class SilentFrequencyTest : public ::testing::TestWithParam<double> {};

TEST_P(SilentFrequencyTest, RendersSilenceOfTheFullLength) {
    SquareWave wave;
    // start returns the tone's length in samples; 0.1 s at 48 kHz is 4800.
    const std::int64_t length = wave.start({GetParam(), 0.1});
    EXPECT_EQ(length, 4800);
    // Filling the buffer with 1.0 shows both that the tone's samples were zeroed and that nothing
    // past them was written.
    std::vector<float> out(5000, 1.0f);
    EXPECT_EQ(wave.render(out.data(), out.size()), 4800u);
    for (std::size_t i = 0; i < 4800; ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_EQ(out[4800], 1.0f);  // nothing written past the tone
}

// The rest, anything a 48 kHz stream cannot carry, and frequencies that are no frequency.
INSTANTIATE_TEST_SUITE_P(Frequencies, SilentFrequencyTest,
                         ::testing::Values(32767.0, 24000.0, 30000.0, 0.0, -440.0, std::nan(""),
                                           HUGE_VAL),
                         [](const ::testing::TestParamInfo<double>& frequency) -> std::string {
                             // Names built from the frequency avoid "." and "-", which gtest does
                             // not accept in a test name.
                             if (std::isnan(frequency.param)) return "NaN";
                             if (std::isinf(frequency.param)) return "Infinity";
                             const int hertz = static_cast<int>(frequency.param);
                             return hertz < 0 ? "Minus" + std::to_string(-hertz)
                                              : std::to_string(hertz);
                         });

TEST(SquareWave, FadesInAndOutWithoutAClick) {
    SquareWave wave;
    const auto length = static_cast<std::size_t>(wave.start({436, 0.1}));
    std::vector<float> out(length);
    ASSERT_EQ(wave.render(out.data(), out.size()), length);
    // Full level within 2 ms of either end, and no more than half of it in the first and last
    // half millisecond.
    const auto half = static_cast<std::size_t>(millisecond / 2);
    const auto two = static_cast<std::size_t>(2 * millisecond);
    const auto level = [&](std::size_t from, std::size_t to) {
        float p = 0;
        for (std::size_t i = from; i < to; ++i)
            p = std::max(p, std::abs(out[i]));
        return p;
    };
    // The first and last samples are exactly zero, so the tone starts and ends at rest.
    EXPECT_EQ(out.front(), 0.0f);
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_LT(level(0, half), SquareWave::defaultLevel / 2);
    EXPECT_LT(level(length - half, length), SquareWave::defaultLevel / 2);
    EXPECT_GT(level(two, length - two), SquareWave::defaultLevel * 0.9f);
}

TEST(SquareWave, ToneRenderedInPiecesEqualsToneRenderedWhole) {
    SquareWave whole;
    SquareWave pieces;
    const auto length = static_cast<std::size_t>(whole.start({327, 2}));
    pieces.start({327, 2});
    std::vector<float> a(length), b(length);
    whole.render(a.data(), length);
    std::size_t done = 0;
    // Piece sizes run 1, 4, 13, 40, 121, 364, 93, 280, 841, 524 and so on, so any state kept
    // between render calls must carry over exactly.
    for (std::size_t step = 1; done < length; step = step * 3 % 1000 + 1)
        done += pieces.render(b.data() + done, std::min(step, length - done));
    // The rendered samples must match exactly, not just closely.
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace cap::sound
