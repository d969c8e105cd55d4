#include "app/resume.h"

#include <cctype>
#include <utility>

#include "app/cycle.h"
#include "app/title_screens.h"

namespace cap {
namespace {

// The replay reached the table's save: the interruption came between the last initial and the
// save, so the score was not saved and the game goes on at the initials.
struct ResumeAtInitials {};

int countEntries(const ScoreImage& image, float score, std::string_view initials) {
    const HighScoreRecord entry = HighScoreRecord::entry(score, initials);
    int count = 0;
    for (int r = 1; r <= scoreTableLength; ++r)
        count += image.read(r) == entry ? 1 : 0;
    return count;
}

// Drops the last key and all after it, so that the game waits for that key again.
bool cutAtLastKey(GameJournal& journal, JournalSink* sink) {
    journal.save.reset();
    for (std::size_t i = journal.events.size(); i-- > 0;) {
        if (journal.events[i].kind != JournalEvent::Kind::Key) continue;
        journal.length = journal.events[i].offset;
        journal.events.resize(i);
        return !sink || sink->cut(journal.length);
    }
    return false;
}

}  // namespace

// The table as the game sees it, except that a replay never writes to it, and a save that
// happens is written down first so that an interruption around it never enters a score twice.
class ResumableGames::KeptScores : public ScoreStore {
  public:
    KeptScores(ResumableGames& owner, ScoreStore& inner)
        : ScoreStore(InFrontOf{}, inner), owner_(owner), inner_(inner) {}

    ScoreTableRead read() override { return inner_.read(); }

    void createIfMissing() override {
        if (!owner_.recorder_.quiet()) inner_.createIfMissing();
    }

    void whileShown(std::function<void()> redraw) override { inner_.whileShown(std::move(redraw)); }

    SaveOutcome save(float score, std::string_view initials) override {
        if (owner_.recorder_.quiet()) throw ResumeAtInitials{};
        // A table held by another game is tried again: the record goes down once, before the
        // first try, and the game is over only once a try has an outcome other than busy.
        if (owner_.recorder_.sink() && !recorded_) {
            const int before = countEntries(inner_.read().image, score, initials);
            owner_.recorder_.write(journalSaveRecord(before, score, initials));
            recorded_ = true;
        }
        const SaveOutcome outcome = inner_.save(score, initials);
        if (outcome == SaveOutcome::Busy) return outcome;
        recorded_ = false;
        if (owner_.afterSave) owner_.afterSave();
        owner_.gameOver();
        return outcome;
    }

  private:
    ResumableGames& owner_;
    ScoreStore& inner_;
    bool recorded_ = false;
};

// The game's words beside the screen, except during a replay, which shows nothing.
class ResumableGames::QuietCommentary : public Commentary {
  public:
    QuietCommentary(const JournalRecorder& recorder, Commentary& inner)
        : recorder_(recorder), inner_(inner) {}
    void outcome(std::string_view words) override {
        if (!recorder_.quiet()) inner_.outcome(words);
    }
    void chart(std::string_view words) override {
        if (!recorder_.quiet()) inner_.chart(words);
    }

  private:
    const JournalRecorder& recorder_;
    Commentary& inner_;
};

ResumableGames::ResumableGames(Screen& screen, Keyboard& keys, Speaker& speaker, Clock& clock,
                               ScoreStore& scores, Setup setup)
    : setup_(std::move(setup)),
      screen_(screen),
      keys_(keys),
      speaker_(speaker),
      clock_(clock),
      recorder_(screen, keys, clock, speaker),
      random_(recorder_.clock(), setup_.seed),
      commentary_(std::make_unique<QuietCommentary>(
          recorder_, setup_.commentary ? *setup_.commentary : noCommentary())),
      game_(screen, recorder_.keyboard(), recorder_.speaker(), recorder_.clock(), random_,
            *commentary_),
      scores_(std::make_unique<KeptScores>(*this, scores)),
      keeping_(setup_.sink != nullptr) {}

ResumableGames::~ResumableGames() = default;

void ResumableGames::tell(const std::string& line) {
    recorder_.noticeAtNextWait(line);
    if (setup_.tell) setup_.tell(line);
}

void ResumableGames::playForever() {
    bool first = true;
    for (;;) {
        playOne(first);
        first = false;
    }
}

void ResumableGames::startJournal() {
    recorder_.keepIn(nullptr);
    if (!keeping_) return;
    if (!setup_.sink->start(journalHeader(setup_.version, setup_.table, random_.saveState(),
                                          screen_.cursorRow(), screen_.cursorColumn()))) {
        keeping_ = false;
        tell("THIS GAME CANNOT BE KEPT FOR LATER: ITS JOURNAL COULD NOT BE WRITTEN");
        return;
    }
    recorder_.keepIn(setup_.sink);
}

void ResumableGames::gameOver() {
    // The game has ended: nothing of it is to be resumed, and nothing more is written down.
    if (recorder_.sink()) setup_.sink->remove();
    recorder_.keepIn(nullptr);
}

void ResumableGames::playOne(bool mayResume) {
    if (keeping_ && !recorder_.trouble().empty() && !toldTrouble_) {
        // A journal that stopped taking writes during the last game: said once, and the games
        // from now on are not kept.
        toldTrouble_ = true;
        keeping_ = false;
        tell("THE LAST GAME COULD NOT BE KEPT FOR LATER: ITS JOURNAL COULD NOT BE WRITTEN");
    }
    std::optional<GameJournal> journal;
    if (mayResume && keeping_) {
        const std::string bytes = setup_.sink->kept();
        if (!bytes.empty()) {
            JournalRead read = readJournal(bytes, setup_.version, setup_.table);
            if (!read.journal) {
                std::string why = read.problem;
                for (char& ch : why)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                tell("UNFINISHED GAME NOT RESUMED (" + why + "): A NEW GAME STARTS");
            } else if (read.journal->keys() > 0) {
                journal = std::move(read.journal);
            }
        }
    }
    if (journal && journal->save) {
        // Interrupted while the score was being saved: the table tells whether it was.
        const GameJournal::PendingSave& save = *journal->save;
        if (countEntries(scores_->read().image, save.score, save.initials) > save.countBefore) {
            setup_.sink->remove();
            journal.reset();
        } else if (!cutAtLastKey(*journal, setup_.sink)) {
            journal.reset();
        }
    } else if (journal && !setup_.sink->cut(journal->length)) {
        journal.reset();
    }

    const std::string fresh = random_.saveState();
    for (;;) {
        try {
            if (journal) {
                if (!random_.restoreState(journal->randomState))
                    throw ReplayMismatch("the generator's state is not one this game writes");
                // The screen as the game found it: a new screen, and the cursor where the game
                // before it left it.
                screen_.restore(Screen{});
                screen_.moveCursor(journal->cursorRow, journal->cursorColumn);
                recorder_.keepIn(setup_.sink);
                recorder_.replay(journal->events, [this] {
                    // The title screen as always, then the game's screen as the player left it.
                    const Screen left = screen_;
                    Game title(screen_, keys_, speaker_, clock_, random_);
                    showTitleScreen(title);
                    screen_.restore(left);
                });
            } else {
                recorder_.playLive();
                startJournal();
            }
            playGame(game_, *scores_, [this] { gameOver(); });
            return;
        } catch (const ReplayMismatch&) {
            tell("UNFINISHED GAME NOT RESUMED (IT DOES NOT REPLAY): A NEW GAME STARTS");
            random_.restoreState(fresh);
            journal.reset();
        } catch (const ResumeAtInitials&) {
            if (!cutAtLastKey(*journal, setup_.sink)) journal.reset();
        }
    }
}

}  // namespace cap
