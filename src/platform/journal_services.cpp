/*
 * JournalRecorder hands the game three wrappers whose calls all come back to its own readKey,
 * readClock and pause, or pass through its sounds check. While replaying, each call takes the next
 * event from events_ through expect, and a key wait must also match the screen's digest. At the
 * first key wait past the journal's end, quiet_ goes off, caughtUp_ runs once, and live input is
 * written through the sink from then on: a wait record with the digest, then the key. A failed
 * append or flush lets the sink go and leaves the reason in trouble_.
 */
#include "platform/journal_services.h"

#include <utility>

namespace cap {

// The three wrappers hold a reference to this recorder, so they answer only for the object that
// built them.
JournalRecorder::JournalRecorder(Screen& screen, Keyboard& keys, Clock& clock, Speaker& speaker)
    : screen_(screen),
      keys_(keys),
      realClock_(clock),
      realSpeaker_(speaker),
      keyboard_(*this),
      clock_(*this),
      speaker_(*this) {}

void JournalRecorder::playLive() {
    events_.clear();
    next_ = 0;
    quiet_ = false;
    waitWritten_ = false;
    caughtUp_ = nullptr;
}

// quiet_ stays true until the first key wait past the journal's end; with no events at all, that
// is the very first wait.
void JournalRecorder::replay(std::vector<JournalEvent> events, std::function<void()> caughtUp) {
    events_ = std::move(events);
    next_ = 0;
    quiet_ = true;
    waitWritten_ = false;
    caughtUp_ = std::move(caughtUp);
}

// Once the sink is let go, every later record goes nowhere until keepIn names another sink.
void JournalRecorder::write(std::string_view record) {
    if (!sink_) return;
    if (!sink_->append(record)) {
        trouble_ = "it could not be written";
        sink_ = nullptr;
    }
}

// Called before each key wait, pause and sound, so what was appended reaches the sink before the
// program blocks.
void JournalRecorder::flush() {
    if (sink_ && !sink_->flush()) {
        trouble_ = "it could not be written";
        sink_ = nullptr;
    }
}

// Callers check replaying() first, because events_[next_] must exist. A wrong kind throws without
// moving next_.
const JournalEvent& JournalRecorder::expect(JournalEvent::Kind kind, const char* what) {
    const JournalEvent& event = events_[next_];
    if (event.kind != kind)
        throw ReplayMismatch(std::string("the game asked for ") + what +
                             " where the journal holds something else");
    ++next_;
    return event;
}

Key JournalRecorder::readKey() {
    // Taken before any notice is drawn, so the digest is of the game's own screen.
    const std::uint64_t digest = screenDigest(screen_);
    if (replaying()) {
        const JournalEvent& wait = expect(JournalEvent::Kind::Wait, "a key");
        if (wait.digest != digest)
            throw ReplayMismatch("the screen differs from the one the journal kept");
        // The wait was the journal's last event. The replayed journal already ends with this wait,
        // so waitWritten_ keeps it from being written a second time.
        if (replaying()) return expect(JournalEvent::Kind::Key, "a key").key;
        waitWritten_ = true;
    }
    if (quiet_) {
        // The journal is spent: whatever comes before the game is shown, then the game's own
        // screen at this wait, as the player left it.
        quiet_ = false;
        if (caughtUp_) {
            const std::function<void()> show = std::move(caughtUp_);
            caughtUp_ = nullptr;
            show();
        }
    }
    // The wait is written and flushed before blocking on the key, so a kill during the wait keeps
    // it.
    if (!waitWritten_) write(journalRecord(JournalEvent::wait(digest)));
    waitWritten_ = false;
    flush();

    Key key;
    if (!notice_.empty()) {
        // Shown over the foot of the screen and taken down with the key, so the game's own
        // screens (and their digests) stay as they are.
        const Screen before = screen_;
        std::string line = notice_.substr(0, Screen::columns);
        notice_.clear();
        // Centred with the blanks shared, e.g. a 20-character notice gets 30 blanks on each side.
        line = std::string((Screen::columns - line.size()) / 2, ' ') + line;
        line.resize(Screen::columns, ' ');
        screen_.write(Screen::rows, 1, line);
        try {
            key = keys_.readKey();
        } catch (...) {
            // The notice is taken down even when the wait throws; restore raises the version, so
            // the presenter redraws.
            screen_.restore(before);
            throw;
        }
        screen_.restore(before);
    } else {
        key = keys_.readKey();
    }
    // The key is not flushed here; the next wait, pause or sound flushes it.
    write(journalRecord(JournalEvent::keyPress(key)));
    return key;
}

double JournalRecorder::readClock() {
    // Replay gives back the recorded time, so the game sees the same clock readings it saw before.
    if (replaying()) return expect(JournalEvent::Kind::Clock, "the time").seconds;
    const double seconds = realClock_.secondsSinceMidnight();
    write(journalRecord(JournalEvent::clock(seconds)));
    return seconds;
}

void JournalRecorder::pause(double seconds) {
    // While replaying no time passes, and nothing is flushed.
    if (quiet_) return;
    flush();
    realClock_.pause(seconds);
}

bool JournalRecorder::JournalSpeaker::sounds() {
    // Quiet means no sound at all; otherwise records are flushed before the speaker may hold the
    // program.
    if (owner_.quiet_) return false;
    owner_.flush();
    return true;
}

void JournalRecorder::JournalSpeaker::tone(double frequency, double ticks) {
    if (sounds()) owner_.realSpeaker_.tone(frequency, ticks);
}

void JournalRecorder::JournalSpeaker::playNotes(std::span<const Note> notes) {
    if (sounds()) owner_.realSpeaker_.playNotes(notes);
}

void JournalRecorder::JournalSpeaker::playMusic(std::string_view music) {
    if (sounds()) owner_.realSpeaker_.playMusic(music);
}

void JournalRecorder::JournalSpeaker::beep() {
    if (sounds()) owner_.realSpeaker_.beep();
}

}  // namespace cap
