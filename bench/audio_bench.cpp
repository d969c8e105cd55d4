// Measures the sound path: the delay from queueing a tone to its first sample, and the processor
// time a tune costs. Uses the audio device when there is one, the WAV path in any case.
// Prints bench/run's rows: a figure a line, its label, value, unit and note, tab-separated.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/device_sink.h"
#include "platform/sound/sound_speaker.h"
#include "platform/sound/wav_writer.h"

namespace {

using namespace cap;

// Processor time the process has used so far, user plus system, in seconds; only the difference
// between two calls is meaningful, as the cost of what ran between them.
double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // tv_usec counts microseconds, so 3 s and 500000 µs give 3.5 s.
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Read from the steady clock, so intervals never jump when the system clock is set; its epoch is
// arbitrary and only differences count.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Pairs of a frequency and a length in ticks, played in this order by playMilestone; benchWav adds
// up the lengths, 18.8 ticks in all.
const std::vector<std::pair<double, double>> milestoneTune = {
    {218, 2}, {291, 2}, {366, 2}, {436, 2.4}, {32767, 2.4}, {366, 2}, {436, 6}};

// The value is formatted into 32 characters, and anything longer is cut off; the empty fourth
// column is the row's note.
void row(const std::string& label, double value, const char* format, const char* unit) {
    char shown[32];
    std::snprintf(shown, sizeof shown, format, value);
    std::printf("%s\t%s\t%s\t\n", label.c_str(), shown, unit);
}

void playMilestone(Speaker& speaker) {
    for (const auto& [frequency, ticks] : milestoneTune)
        speaker.tone(frequency, ticks);
}

void benchDevice() {
    // When no device opens, one row says so and every device figure is skipped.
    auto device = audio::DeviceToneSink::open();
    if (!device) {
        std::printf("audio device\tnone here\t\t\n");
        return;
    }
    audio::DeviceToneSink& sink = *device;
    row("audio device's sample rate", sink.sampleRate(), "%.0f", "Hz");
    row("audio device's reported output latency", sink.outputLatency() * 1e3, "%.1f", "ms");
    // Single short tones on an idle device, half a second apart.
    for (int i = 0; i < 20; ++i) {
        sink.queue({440, 0.05});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // The sink recorded these delays itself for the tones queued above.
    const audio::QueueDelays d = sink.queueDelays();
    const std::string tones = std::to_string(d.tones) + " tones";
    row("a tone queued to its first sample on the device, mean of " + tones, d.meanSeconds * 1e3,
        "%.2f", "ms");
    row("a tone queued to its first sample on the device, longest of " + tones,
        d.longestSeconds * 1e3, "%.2f", "ms");

    // The speaker takes ownership of the device, and its timeline runs on steady time.
    sound::SequencedSpeaker speaker(std::make_unique<sound::SteadyTimeSource>(), std::move(device),
                                    nullptr);
    const double cpu0 = processSeconds();
    const double wall0 = wallSeconds();
    playMilestone(speaker);
    speaker.playMusic("MF T200 O0 P5 L2 EB");
    const double cpu = processSeconds() - cpu0;
    const double wall = wallSeconds() - wall0;
    // Processor time over wall time, for example 0.02 s over 4 s gives 0.50% of a core.
    row("processor while a tune plays on the audio device", 100 * cpu / wall, "%.2f",
        "% of a core");
}

void benchWav() {
    // A fixed name in the temporary folder; the file is removed once the measures are done.
    const auto path = std::filesystem::temp_directory_path() / "capitalium_audio_bench.wav";
    auto speaker = sound::openWavSpeaker(path, nullptr);
    if (!speaker) {
        std::printf("a WAV file in %s\tcannot be written\t\t\n", path.c_str());
        return;
    }
    // One tone: from the call to the moment its samples are in the file.
    const double t0 = wallSeconds();
    speaker->tone(440, 1);
    row("a tone of a tick to a WAV file, from the call to its samples in the file",
        (wallSeconds() - t0) * 1e3, "%.3f", "ms");

    constexpr int rounds = 50;
    double tuneSeconds = 0;
    for (const auto& tone : milestoneTune)
        tuneSeconds += tone.second / ticksPerSecond;
    const double cpu0 = processSeconds();
    for (int i = 0; i < rounds; ++i)
        playMilestone(*speaker);
    // One round's processor time, averaged over the 50 rounds.
    const double cpu = (processSeconds() - cpu0) / rounds;
    char length[16];
    std::snprintf(length, sizeof length, "%.2f", tuneSeconds);
    row(std::string("a tune of ") + length + " s to a WAV file, processor time", cpu * 1e3, "%.2f",
        "ms");

    // The square wave alone, as the device callback renders it.
    sound::SquareWave wave;
    std::vector<float> buffer(512);
    const double render0 = processSeconds();
    double rendered = 0;
    for (int i = 0; i < rounds; ++i) {
        for (const auto& [frequency, ticks] : milestoneTune) {
            wave.start(sound::toneFromTicks(frequency, ticks));
            // The loop renders 512 samples a call until the tone has none left.
            while (wave.remaining() > 0)
                wave.render(buffer.data(), buffer.size());
            // Adds up seconds of sound rather than time spent, so the row gives processor use per
            // second of audio.
            rendered += ticks / ticksPerSecond;
        }
    }
    const double renderCpu = processSeconds() - render0;
    row("processor while a tune sounds (rendering its samples)", 100 * renderCpu / rendered, "%.3f",
        "% of a core");
    // The speaker is destroyed before its file is removed.
    speaker.reset();
    std::filesystem::remove(path);
}

}  // namespace

int main() {
    // The WAV measures run even where no audio device opens.
    benchWav();
    benchDevice();
    return 0;
}
