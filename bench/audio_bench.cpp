// Measures the sound path: the delay from queueing a tone to its first sample, and the processor
// time a tune costs. Uses the audio device when there is one, the WAV path in any case.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/audio/device_sink.h"
#include "platform/sound/sound_speaker.h"
#include "platform/sound/wav_writer.h"

namespace {

using namespace cap;

double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const std::vector<std::pair<double, double>> milestoneTune = {
    {218, 2}, {291, 2}, {366, 2}, {436, 2.4}, {32767, 2.4}, {366, 2}, {436, 6}};

void playMilestone(Speaker& speaker) {
    for (const auto& [frequency, ticks] : milestoneTune)
        speaker.tone(frequency, ticks);
}

void benchDevice() {
    auto device = audio::DeviceToneSink::open();
    if (!device) {
        std::printf("device: none could be opened\n");
        return;
    }
    audio::DeviceToneSink& sink = *device;
    std::printf("device: %d Hz, reported output latency %.1f ms\n", sink.sampleRate(),
                sink.outputLatency() * 1e3);
    // Single short tones on an idle device, half a second apart.
    for (int i = 0; i < 20; ++i) {
        sink.queue({440, 0.05});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    const audio::QueueDelays d = sink.queueDelays();
    std::printf(
        "queue to first sample in the callback: %llu tones, mean %.2f ms, longest %.2f ms\n",
        static_cast<unsigned long long>(d.tones), d.meanSeconds * 1e3, d.longestSeconds * 1e3);

    sound::SequencedSpeaker speaker(std::make_unique<sound::SteadyTimeSource>(), std::move(device),
                                    nullptr);
    const double cpu0 = processSeconds();
    const double wall0 = wallSeconds();
    playMilestone(speaker);
    speaker.playMusic("MF T200 O0 P5 L2 EB");
    const double cpu = processSeconds() - cpu0;
    const double wall = wallSeconds() - wall0;
    std::printf("milestone tune and alarm on the device: %.2f s, processor %.1f ms (%.2f %%)\n",
                wall, cpu * 1e3, 100 * cpu / wall);
}

void benchWav() {
    const auto path = std::filesystem::temp_directory_path() / "capitalium_audio_bench.wav";
    auto speaker = sound::openWavSpeaker(path, nullptr);
    if (!speaker) {
        std::printf("wav: cannot write %s\n", path.c_str());
        return;
    }
    // One tone: from the call to the moment its samples are in the file.
    const double t0 = wallSeconds();
    speaker->tone(440, 1);
    std::printf("wav: one tone of a tick written in %.3f ms\n", (wallSeconds() - t0) * 1e3);

    constexpr int rounds = 50;
    double tuneSeconds = 0;
    for (const auto& tone : milestoneTune)
        tuneSeconds += tone.second / ticksPerSecond;
    const double cpu0 = processSeconds();
    for (int i = 0; i < rounds; ++i)
        playMilestone(*speaker);
    const double cpu = (processSeconds() - cpu0) / rounds;
    std::printf(
        "wav: milestone tune (%.2f s of sound) rendered and written in %.2f ms of "
        "processor time, %.3f %% of its length\n",
        tuneSeconds, cpu * 1e3, 100 * cpu / tuneSeconds);

    // The square wave alone, as the device callback renders it.
    sound::SquareWave wave;
    std::vector<float> buffer(512);
    const double render0 = processSeconds();
    double rendered = 0;
    for (int i = 0; i < rounds; ++i) {
        for (const auto& [frequency, ticks] : milestoneTune) {
            wave.start(sound::toneFromTicks(frequency, ticks));
            while (wave.remaining() > 0)
                wave.render(buffer.data(), buffer.size());
            rendered += ticks / ticksPerSecond;
        }
    }
    const double renderCpu = processSeconds() - render0;
    std::printf("square wave alone: %.3f %% of one core while it sounds\n",
                100 * renderCpu / rendered);
    speaker.reset();
    std::filesystem::remove(path);
}

}  // namespace

int main() {
    benchWav();
    benchDevice();
    return 0;
}
