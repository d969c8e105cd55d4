#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/journal.h"

namespace cap {

// The folder that keeps unfinished games: $XDG_STATE_HOME/capitalium when that names an
// absolute folder, otherwise $HOME/.local/state/capitalium. Empty when neither is known.
std::string journalFolder(const char* stateHome, const char* home);

// The score table's whole path as a journal names it: one line of text.
std::string journalTableName(const std::filesystem::path& table);

// The journal's file for a score table: the table's name and a digest of its whole path, so
// that games saving to tables in two folders never share one.
std::string journalPathFor(const std::string& folder, const std::filesystem::path& table);

// A journal in a file of its own, locked for as long as this object holds it, so that a second
// game on the same table never reads or writes it. Every append is one write to the file
// itself: a kill of the program loses nothing that was appended.
class JournalFile final : public JournalSink {
  public:
    enum class State { Held, Busy, Failed };

    explicit JournalFile(std::string path);
    ~JournalFile() override;
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    State state() const { return state_; }
    // Why the file could not be held, in a few words ("permission denied").
    const std::string& problem() const { return problem_; }
    const std::string& path() const { return path_; }

    std::string kept() override;
    bool start(std::string_view bytes) override;
    bool append(std::string_view bytes) override;
    bool cut(std::size_t length) override;
    bool remove() override;

  private:
    std::string path_;
    int fd_ = -1;
    State state_ = State::Failed;
    std::string problem_;
};

}  // namespace cap
