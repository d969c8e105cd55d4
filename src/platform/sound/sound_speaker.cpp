/*
 * Turns the game's tones, note lists and music strings into Tones and hands them to the sequencer,
 * which holds the caller on the time source until each should have sounded. The MusicReader keeps
 * its octave, tempo and mode across calls, so one tune may span several strings. sequencer_ holds
 * references to time_ and sink_, so it must stay declared after them.
 */
#include "platform/sound/sound_speaker.h"

#include <vector>

#include "platform/sound/wav_writer.h"

namespace cap::sound {

SequencedSpeaker::SequencedSpeaker(std::unique_ptr<TimeSource> time, std::unique_ptr<ToneSink> sink,
                                   std::function<void()> ringBell)
    : time_(std::move(time)),
      sink_(std::move(sink)),
      sequencer_(*time_, *sink_),
      ringBell_(std::move(ringBell)) {}

void SequencedSpeaker::tone(double frequency, double ticks) {
    sequencer_.tone(toneFromTicks(frequency, ticks));
}

void SequencedSpeaker::playNotes(std::span<const Note> notes) {
    std::vector<Tone> tones;
    tones.reserve(notes.size());
    for (const Note& note : notes)
        tones.push_back(toneFromTicks(note.frequency, note.ticks));
    // LastStarted returns as the last note begins, as if each note had been played by tone().
    sequencer_.play(tones, ToneSequencer::Until::LastStarted);
}

void SequencedSpeaker::playMusic(std::string_view music) {
    const Tune tune = music_.read(music);
    // MF tunes hold the caller until they end; MB returns once the last tone is queued.
    sequencer_.play(tune.tones,
                    tune.foreground ? ToneSequencer::Until::Ended : ToneSequencer::Until::Queued);
}

void SequencedSpeaker::beep() {
    if (ringBell_) ringBell_();
}

std::unique_ptr<Speaker> openSilentSpeaker(std::unique_ptr<TimeSource> time,
                                           std::function<void()> ringBell) {
    return std::make_unique<SequencedSpeaker>(std::move(time), std::make_unique<SilentToneSink>(),
                                              std::move(ringBell));
}

std::unique_ptr<Speaker> openWavSpeaker(const std::filesystem::path& path,
                                        std::function<void()> ringBell,
                                        std::function<void(const std::string&)> trouble,
                                        std::unique_ptr<TimeSource> time) {
    std::string why;
    auto writer = WavWriter::create(path, defaultSampleRate, &why);
    if (!writer) {
        // The time source is dropped with the failed speaker; the caller hears why through
        // trouble.
        if (trouble) trouble(why);
        return nullptr;
    }
    // The speaker owns both; it lets go of the sink before the time the sink reads.
    auto sink = std::make_unique<WavToneSink>(std::move(writer), *time, defaultSampleRate,
                                              std::move(trouble));
    // The sink took *time before this move, which keeps the same object alive inside the speaker.
    return std::make_unique<SequencedSpeaker>(std::move(time), std::move(sink),
                                              std::move(ringBell));
}

}  // namespace cap::sound
