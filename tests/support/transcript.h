#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/game.h"
#include "platform/clock.h"
#include "platform/commentary.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "platform/system_services.h"
#include "subsystems/reports/score_file.h"

namespace cap::test {

// A golden transcript is what a seeded game shows, plays and saves, written as text: the screen
// at every wait (the rows that changed since the last wait, with their colours), every key, tone,
// tune, beep and pause, and the bytes of the high-score file at the end. Replaying the keys of a
// transcript must give the same text again, byte for byte.

// How a transcript's game starts: its fixed seed and the high-score file it finds.
struct TranscriptSetup {
    std::uint64_t seed = 0;
    std::optional<std::vector<std::uint8_t>> scoresBefore;  // none: no file
};

// The header lines of a transcript for its setup, ending with the "---" line before the body.
std::string transcriptHeader(const TranscriptSetup& setup, std::string_view description);

// A game on the in-memory screen whose every wait and sound is written down. The keys come from
// the given keyboard; when it ends the session, the transcript ends.
class TranscriptRun {
  public:
    // The game's words beside the screen go to the commentary given, if any.
    TranscriptRun(const TranscriptSetup& setup, Keyboard& keys,
                  Commentary& commentary = noCommentary());
    // The same game kept in a journal as the program keeps it, resuming whatever the journal
    // holds; `afterSave` runs between the table's save and the journal's removal.
    TranscriptRun(const TranscriptSetup& setup, Keyboard& keys, JournalSink& journal,
                  std::function<void()> afterSave = {});
    ~TranscriptRun();
    TranscriptRun(const TranscriptRun&) = delete;
    TranscriptRun& operator=(const TranscriptRun&) = delete;

    // Plays games until the keys run out; returns the body of the transcript.
    std::string play();

    const Game& game() const { return game_; }

  private:
    class Recorder;
    class RecordingKeyboard;
    class RecordingSpeaker;
    class RecordingClock;

    std::filesystem::path folder_;
    Screen screen_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<RecordingKeyboard> keyboard_;
    std::unique_ptr<RecordingSpeaker> speaker_;
    std::unique_ptr<RecordingClock> clock_;
    GameRandom random_;
    Game game_;
    ScoreFile scores_;
    std::uint64_t seed_;
    JournalSink* journal_ = nullptr;
    std::function<void()> afterSave_;
};

// The body of a transcript with the whole screen at every wait, instead of the rows that
// changed: two runs that reach the same screen by different roads compare equal from there.
std::string wholeScreens(std::string_view body);

// A journal kept in memory, as the page keeps it, that can be told to fail.
class MemoryJournal : public JournalSink {
  public:
    std::string bytes;
    bool failing = false;  // every write from now on fails
    std::string kept() override { return bytes; }
    bool start(std::string_view text) override;
    bool append(std::string_view text) override;
    bool cut(std::size_t length) override;
    bool remove() override;
};

// A transcript file taken apart: its setup, its keys in order, and its body.
struct ParsedTranscript {
    TranscriptSetup setup;
    std::vector<Key> keys;
    std::string header;
    std::string body;
};
// Throws std::runtime_error with the line at fault when the text is not a transcript.
ParsedTranscript parseTranscript(std::string_view text);

// The first line where two transcripts differ, with a few lines around it; empty when equal.
std::string firstDifference(std::string_view expected, std::string_view actual);

}  // namespace cap::test
