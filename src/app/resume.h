#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "kernel/game.h"
#include "platform/journal.h"
#include "platform/journal_services.h"
#include "platform/system_services.h"
#include "subsystems/reports/score_store.h"
#include "subsystems/reports/score_table.h"

namespace cap {

// Plays games one after another as playForever does, keeping each unfinished game's inputs in a
// journal, so that a game interrupted (a lost terminal, a kill, a closed page) goes on where it
// stopped when the program next starts: the title screen, then the screen of the last key wait.
// The game itself never learns of it: only its keyboard, clock, speaker and score table are
// watched.
class ResumableGames {
  public:
    struct Setup {
        std::optional<std::uint64_t> seed;
        std::string version;          // a journal kept by another version is not replayed
        std::string table;            // where the score is saved, named in the journal
        JournalSink* sink = nullptr;  // none: nothing is kept
        // Where the game's words beside the screen go.
        Commentary* commentary = nullptr;
        // How the player is told, once, that a game is not kept or cannot be resumed.
        std::function<void(const std::string&)> tell;
    };

    ResumableGames(Screen& screen, Keyboard& keys, Speaker& speaker, Clock& clock,
                   ScoreStore& scores, Setup setup);
    ~ResumableGames();
    ResumableGames(const ResumableGames&) = delete;
    ResumableGames& operator=(const ResumableGames&) = delete;

    // Games until the player's session ends (SessionEnded goes through to the caller; the
    // journal of the game under way stays for the next start).
    void playForever();
    // One game: the unfinished one when `mayResume` and there is one, otherwise a new one.
    void playOne(bool mayResume);

    const Game& game() const { return game_; }
    JournalRecorder& recorder() { return recorder_; }

    // Between the table's save and the journal's removal: a test stops the program here.
    std::function<void()> afterSave;

  private:
    class KeptScores;
    class QuietCommentary;
    void tell(const std::string& line);
    void startJournal();
    void gameOver();

    Setup setup_;
    Screen& screen_;
    Keyboard& keys_;
    Speaker& speaker_;
    Clock& clock_;
    JournalRecorder recorder_;
    GameRandom random_;
    std::unique_ptr<QuietCommentary> commentary_;
    Game game_;
    std::unique_ptr<KeptScores> scores_;
    bool keeping_ = false;
    bool toldTrouble_ = false;
};

}  // namespace cap
