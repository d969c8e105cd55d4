#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/speaker.h"

namespace cap {

// Thrown when a replayed journal asks for something other than what the game asks for: the
// journal belongs to another game, or was damaged. The game it was replaying cannot go on.
class ReplayMismatch : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Stands between a game and its keyboard, clock and speaker, and writes down in a journal what
// came in: every clock reading, every key wait with the screen's digest, every key. Given a
// journal to replay, it first hands the game what the journal holds, silently and without
// waiting, checking each key wait against its digest; at the first key wait past the journal's
// end it calls `caughtUp` (which shows the player whatever comes before the game) and from
// then on is the real keyboard, clock and speaker again, writing down as before.
class JournalRecorder {
  public:
    JournalRecorder(Screen& screen, Keyboard& keys, Clock& clock, Speaker& speaker);

    Keyboard& keyboard() { return keyboard_; }
    Clock& clock() { return clock_; }
    Speaker& speaker() { return speaker_; }

    // Where the records go from now on; none keeps nothing. A sink that fails a write is let go
    // (the game goes on) and trouble() says why.
    void keepIn(JournalSink* sink) { sink_ = sink; }
    JournalSink* sink() const { return sink_; }

    // The next game starts live, or replays these events first.
    void playLive();
    void replay(std::vector<JournalEvent> events, std::function<void()> caughtUp);

    // True while a journal is being replayed: nothing sounds, no time passes, nothing is saved.
    bool quiet() const { return quiet_; }

    // A line shown at the foot of the screen at the next live key wait, and taken down with
    // that key: how a front end tells the player something without changing the game's screens.
    void noticeAtNextWait(std::string line) { notice_ = std::move(line); }

    // Writes a record of the caller's own (the save's) through the sink.
    void write(std::string_view record);
    // The first write that failed, in a few words; empty while all were kept.
    const std::string& trouble() const { return trouble_; }

  private:
    class JournalKeyboard : public Keyboard {
      public:
        explicit JournalKeyboard(JournalRecorder& owner) : owner_(owner) {}
        Key readKey() override { return owner_.readKey(); }

      private:
        JournalRecorder& owner_;
    };
    class JournalClock : public Clock {
      public:
        explicit JournalClock(JournalRecorder& owner) : owner_(owner) {}
        double secondsSinceMidnight() override { return owner_.readClock(); }
        void pause(double seconds) override { owner_.pause(seconds); }

      private:
        JournalRecorder& owner_;
    };
    class JournalSpeaker : public Speaker {
      public:
        explicit JournalSpeaker(JournalRecorder& owner) : owner_(owner) {}
        void tone(double frequency, double ticks) override;
        void playNotes(std::span<const Note> notes) override;
        void playMusic(std::string_view music) override;
        void beep() override;

      private:
        bool sounds();
        JournalRecorder& owner_;
    };

    Key readKey();
    double readClock();
    void pause(double seconds);
    void flush();
    bool replaying() const { return next_ < events_.size(); }
    const JournalEvent& expect(JournalEvent::Kind kind, const char* what);

    Screen& screen_;
    Keyboard& keys_;
    Clock& realClock_;
    Speaker& realSpeaker_;
    JournalKeyboard keyboard_;
    JournalClock clock_;
    JournalSpeaker speaker_;

    JournalSink* sink_ = nullptr;
    std::vector<JournalEvent> events_;
    std::size_t next_ = 0;
    bool quiet_ = false;
    // The journal's last record is the wait the game is at now: it is not written twice.
    bool waitWritten_ = false;
    std::function<void()> caughtUp_;
    std::string notice_;
    std::string trouble_;
};

}  // namespace cap
