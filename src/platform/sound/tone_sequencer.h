#pragma once

#include <span>

#include "platform/sound/time_source.h"
#include "platform/sound/tone.h"

namespace cap::sound {

// Where queued tones go to be heard (or written): called in the order they are to sound, each
// one to follow the one before without a gap.
class ToneSink {
  public:
    virtual ~ToneSink() = default;
    virtual void queue(const Tone& tone) = 0;
};

// Takes tones and plays nothing: the speaker keeps their time as silence.
class SilentToneSink final : public ToneSink {
  public:
    void queue(const Tone&) override {}
};

// Keeps the timeline of the speaker: each tone starts when the one before it ends, or at once
// when the speaker has fallen quiet.
class ToneSequencer {
  public:
    // A tune is handed to the sink at most this far ahead of its sounding, which bounds what the
    // sink must hold however long the tune.
    static constexpr double lookaheadSeconds = 0.25;

    ToneSequencer(TimeSource& time, ToneSink& sink) : time_(time), sink_(sink) {}

    // Queues one tone and returns once it has started, so the caller goes on while it sounds.
    void tone(const Tone& tone);
    // When a tune given whole lets the caller go on.
    enum class Until {
        Queued,       // as soon as its last tone is queued (a tune in the background)
        LastStarted,  // once its last tone sounds, as tones given one by one would
        Ended,        // when it has ended (a tune in the foreground)
    };
    // Queues a tune, each tone at most lookaheadSeconds ahead of its sounding.
    void play(std::span<const Tone> tones, Until until);
    // When the last queued tone ends, in the time source's seconds.
    double endOfQueue() const { return end_; }

  private:
    double append(const Tone& tone);

    TimeSource& time_;
    ToneSink& sink_;
    double end_ = 0;
};

}  // namespace cap::sound
