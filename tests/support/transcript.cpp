/*
 * Records a whole game session as a text transcript and reads transcripts back. TranscriptRun
 * wires a game to an in-memory screen and to keyboard, speaker and clock wrappers that all write
 * into one Recorder. Every key read and every pause first writes the screen rows that changed.
 * play runs until the keys run out, then appends the key count and the score file's bytes.
 * parseTranscript recovers the seed, starting scores and keys for a replay, wholeScreens expands
 * change-only snapshots into full screens, and firstDifference shows where two bodies part.
 */
#include "support/transcript.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "app/cycle.h"
#include "app/resume.h"
#include "platform/cp437.h"

namespace cap::test {
namespace {

// Ends the header. parseTranscript looks for it as a whole line, "\n---\n".
constexpr std::string_view separator = "---";
// Whatever the clock says, a fixed seed leaves it out of every draw; noon keeps it plain.
constexpr double noon = 43200.0;

// Uses a separate name prefix from the TestGame folders, with the same process-id-and-counter
// scheme to keep parallel runs apart.
std::filesystem::path freshFolder() {
    static std::atomic<int> counter{0};
    auto folder =
        std::filesystem::temp_directory_path() /
        ("capitalium-transcript-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Two lowercase hex digits per byte, blank-separated, 32 bytes per line, and every line ends in a
// newline. For example, 33 bytes give one full line and then a line holding one byte. Empty input
// gives an empty string. parseHex reads this format back.
std::string hexLines(const std::vector<std::uint8_t>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
        out += (i % 32 == 31 || i + 1 == bytes.size()) ? '\n' : ' ';
    }
    return out;
}

// Every name here is one parseKey maps back to the same key. Extended keys are checked first, so
// their code is never looked at. Space is named before the printable range, which starts above it.
// A quote character gives "'''", which parseKey still accepts as three characters between quotes.
std::string keyName(const Key& key) {
    if (key.isExtended()) return "ext " + std::to_string(key.scan);
    switch (key.code) {
        case ' ':
            return "space";
        case keycode::enter:
            return "enter";
        case keycode::backspace:
            return "backspace";
        case keycode::escape:
            return "escape";
        default:
            break;
    }
    if (key.code > ' ' && key.code < 127)
        return std::string("'") + static_cast<char>(key.code) + "'";
    return "code " + std::to_string(key.code);
}

// The whole text must be consumed, so "12x" throws instead of giving 12.
int number(std::string_view text, std::string_view line) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        throw std::runtime_error("not a number in transcript line: " + std::string(line));
    return value;
}

Key parseKey(std::string_view name, std::string_view line) {
    if (name == "space") return Key::character(' ');
    if (name == "enter") return Key::character(keycode::enter);
    if (name == "backspace") return Key::character(keycode::backspace);
    if (name == "escape") return Key::character(keycode::escape);
    if (name.size() == 3 && name.front() == '\'' && name.back() == '\'')
        return Key::character(static_cast<unsigned char>(name[1]));
    if (name.starts_with("ext ")) return Key::extended(number(name.substr(4), line));
    if (name.starts_with("code ")) return Key::character(number(name.substr(5), line));
    throw std::runtime_error("unknown key in transcript line: " + std::string(line));
}

// Blanks are skipped. Any other position must start exactly two hex digits, so a lone digit at the
// end fails because end stops short of i + 2.
std::vector<std::uint8_t> parseHex(std::string_view text, std::string_view line) {
    std::vector<std::uint8_t> bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        unsigned value = 0;
        const auto [end, error] =
            std::from_chars(text.data() + i, text.data() + std::min(i + 2, text.size()), value, 16);
        if (error != std::errc{} || end != text.data() + i + 2)
            throw std::runtime_error("bad byte in transcript line: " + std::string(line));
        bytes.push_back(static_cast<std::uint8_t>(value));
        i += 2;
    }
    return bytes;
}

// Splits on '\n' without keeping it. A final newline adds no empty line, but blank lines in the
// middle stay as empty views: "a\n\nb" gives "a", "" and "b". The views point into text, so the
// text must outlive them.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace

// What the player saw last, so that each wait writes only the rows that changed.
class TranscriptRun::Recorder {
  public:
    // Holds a reference to the screen, so each wait sees the screen as the game has drawn it so
    // far.
    explicit Recorder(const Screen& screen) : screen_(screen) {}

    // The first call writes every row because recorded_ starts false. Later calls compare cells
    // with last_ and stop scanning a row at its first difference. Border and cursor are compared
    // as one formatted string. When nothing changed, the output is "wait key (unchanged)" and
    // last_ is left as it was.
    void wait(std::string_view what) {
        out_ += "wait ";
        out_ += what;
        std::string rows;
        for (int row = 1; row <= Screen::rows; ++row) {
            bool changed = !recorded_;
            for (int column = 1; column <= Screen::columns && !changed; ++column)
                changed = !(screen_.cell(row, column) == last_[index(row, column)]);
            if (changed) rows += rowLine(row);
        }
        const std::string look = "border " + std::to_string(screen_.border()) + ", cursor " +
                                 std::to_string(screen_.cursorRow()) + "," +
                                 std::to_string(screen_.cursorColumn()) +
                                 (screen_.cursorShown() ? " shown" : " hidden");
        if (rows.empty() && look == lastLook_) {
            out_ += " (unchanged)\n";
            return;
        }
        out_ += '\n';
        out_ += look + '\n';
        out_ += rows;
        // Rows that did not change already match last_, so copying every cell gives the same
        // result as copying only the changed rows.
        for (int row = 1; row <= Screen::rows; ++row)
            for (int column = 1; column <= Screen::columns; ++column)
                last_[index(row, column)] = screen_.cell(row, column);
        lastLook_ = look;
        recorded_ = true;
    }

    void line(std::string_view text) {
        out_ += text;
        out_ += '\n';
    }

    std::string take() { return std::move(out_); }

  private:
    static std::size_t index(int row, int column) {
        // Row-major, converting from 1-based to 0-based: row 2, column 1 maps to Screen::columns.
        return static_cast<std::size_t>((row - 1) * Screen::columns + column - 1);
    }

    // The row's characters between bars, then its colours as runs: foreground in hex,
    // background, "*" when blinking, and the length of the run.
    std::string rowLine(int row) const {
        char label[8];
        std::snprintf(label, sizeof label, "%2d|", row);
        std::string text = label + cp437ToUtf8(screen_.rowText(row)) + "|";
        int column = 1;
        while (column <= Screen::columns) {
            const Screen::Cell& first = screen_.cell(row, column);
            int length = 1;
            // A run grows while foreground, background and blink all match the run's first cell.
            // For example, ten non-blinking cells of 15 on 1 are written as " f1:10", with the
            // foreground in hex.
            while (column + length <= Screen::columns) {
                const Screen::Cell& next = screen_.cell(row, column + length);
                if (next.foreground != first.foreground || next.background != first.background ||
                    next.blink != first.blink)
                    break;
                ++length;
            }
            char run[48];  // room for any two colours and run length
            std::snprintf(run, sizeof run, " %x%d%s:%d", first.foreground, first.background,
                          first.blink ? "*" : "", length);
            text += run;
            column += length;
        }
        return text + '\n';
    }

    const Screen& screen_;
    std::string out_;
    std::array<Screen::Cell, Screen::rows * Screen::columns> last_{};
    std::string lastLook_;
    bool recorded_ = false;
};

class TranscriptRun::RecordingKeyboard : public Keyboard {
  public:
    RecordingKeyboard(Recorder& recorder, Keyboard& keys) : recorder_(recorder), keys_(keys) {}
    Key readKey() override {
        // The snapshot comes before the read, so each key line follows the screen the player
        // answered. If the inner keyboard throws SessionEnded, the wait line is written but no key
        // line is.
        recorder_.wait("key");
        const Key key = keys_.readKey();
        ++keysRead_;
        recorder_.line("key " + keyName(key));
        return key;
    }
    std::size_t keysRead() const { return keysRead_; }

  private:
    Recorder& recorder_;
    Keyboard& keys_;
    std::size_t keysRead_ = 0;
};

// Writes sounds into the same stream as screens and keys, so their order is kept. The lines use
// the same format as ScriptedSpeaker's log, and no sound is made.
class TranscriptRun::RecordingSpeaker : public Speaker {
  public:
    explicit RecordingSpeaker(Recorder& recorder) : recorder_(recorder) {}
    void tone(double frequency, double ticks) override {
        char text[64];
        std::snprintf(text, sizeof text, "tone %g %g", frequency, ticks);
        recorder_.line(text);
    }
    void playMusic(std::string_view music) override {
        recorder_.line("music " + std::string(music));
    }
    void beep() override { recorder_.line("beep"); }

  private:
    Recorder& recorder_;
};

class TranscriptRun::RecordingClock : public Clock {
  public:
    explicit RecordingClock(Recorder& recorder) : recorder_(recorder) {}
    // Always noon. With a fixed seed the clock's value never reaches a draw.
    double secondsSinceMidnight() override { return noon; }
    // Nothing sleeps; the pause becomes a screen snapshot labelled with its length. For example,
    // pause(0.5) gives "wait pause 0.5".
    void pause(double seconds) override {
        char text[64];
        std::snprintf(text, sizeof text, "pause %g", seconds);
        recorder_.wait(text);
    }

  private:
    Recorder& recorder_;
};

// Each description line becomes a "# " line, which parseTranscript skips. The comment lines come
// before the seed and scores lines, so none can fall among the hex lines. The line before the
// separator always ends in a newline, which the separator search needs.
std::string transcriptHeader(const TranscriptSetup& setup, std::string_view description) {
    std::string out = "capitalium transcript\n";
    for (const std::string_view line : lines(description))
        out += "# " + std::string(line) + "\n";
    out += "seed " + std::to_string(setup.seed) + "\n";
    if (setup.scoresBefore) {
        out += "scores before\n" + hexLines(*setup.scoresBefore);
    } else {
        out += "scores before: none\n";
    }
    out += std::string(separator) + "\n";
    return out;
}

TranscriptRun::TranscriptRun(const TranscriptSetup& setup, Keyboard& keys, Commentary& commentary)
    : folder_(freshFolder()),
      recorder_(std::make_unique<Recorder>(screen_)),
      keyboard_(std::make_unique<RecordingKeyboard>(*recorder_, keys)),
      speaker_(std::make_unique<RecordingSpeaker>(*recorder_)),
      clock_(std::make_unique<RecordingClock>(*recorder_)),
      random_(*clock_, setup.seed),
      game_(screen_, *keyboard_, *speaker_, *clock_, random_, commentary),
      scores_(folder_ / "SCARE"),
      seed_(setup.seed) {
    // Without scoresBefore no file is written, so the game starts with no high-score file, and
    // play reports "scores after: none" unless the game writes one.
    if (setup.scoresBefore) {
        std::ofstream out(folder_ / "SCARE", std::ios::binary);
        out.write(reinterpret_cast<const char*>(setup.scoresBefore->data()),
                  static_cast<std::streamsize>(setup.scoresBefore->size()));
    }
}

TranscriptRun::TranscriptRun(const TranscriptSetup& setup, Keyboard& keys, JournalSink& journal,
                             std::function<void()> afterSave)
    : TranscriptRun(setup, keys) {
    // A non-null journal_ makes play run ResumableGames instead of game_.
    journal_ = &journal;
    afterSave_ = std::move(afterSave);
}

TranscriptRun::~TranscriptRun() {
    // The error_code overload keeps the destructor from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string TranscriptRun::play() {
    try {
        // With a journal, a ResumableGames is built on each call from the same wrappers, the run's
        // seed and the SCARE table name, so saves go to the journal. Otherwise the plain game loop
        // runs on game_.
        if (journal_) {
            ResumableGames::Setup setup;
            setup.seed = seed_;
            setup.version = "transcript";
            setup.table = "SCARE";
            setup.sink = journal_;
            ResumableGames games(screen_, *keyboard_, *speaker_, *clock_, scores_, setup);
            games.afterSave = afterSave_;
            games.playForever();
        } else {
            playForever(game_, scores_);
        }
    } catch (const SessionEnded&) {
        // The keys ran out: the transcript ends here.
    }
    // The count comes from the recording wrapper, so it counts only keys the game actually
    // received.
    recorder_->line("end after " + std::to_string(keyboard_->keysRead()) + " keys");
    const std::filesystem::path scores = folder_ / "SCARE";
    if (std::filesystem::exists(scores)) {
        std::ifstream in(scores, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        recorder_->line("scores after");
        std::string hex = hexLines(bytes);
        // hexLines ends in a newline and line adds one, so the last is dropped. An empty but
        // existing file writes "scores after" with no byte line.
        if (!hex.empty()) hex.pop_back();
        if (!hex.empty()) recorder_->line(hex);
    } else {
        recorder_->line("scores after: none");
    }
    return recorder_->take();
}

// The header runs up to and including "\n---\n" and the body is the rest. With "capitalium
// transcript\nseed 7\n---\nwait key\n", end is the index of the newline before "---", so end + 5
// falls just after the separator and the body is "wait key\n".
ParsedTranscript parseTranscript(std::string_view text) {
    ParsedTranscript parsed;
    const std::size_t end = text.find('\n' + std::string(separator) + '\n');
    if (!text.starts_with("capitalium transcript\n") || end == std::string_view::npos)
        throw std::runtime_error("not a transcript: no header");
    parsed.header = std::string(text.substr(0, end + separator.size() + 2));
    parsed.body = std::string(text.substr(end + separator.size() + 2));

    // Hex lines count only after "scores before", until the next seed line. "scores before: none"
    // is a different line, so scoresBefore stays empty.
    bool inScores = false;
    for (const std::string_view line : lines(text.substr(0, end))) {
        if (line.starts_with("seed ")) {
            std::uint64_t seed = 0;
            const std::string_view digits = line.substr(5);
            const auto [p, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), seed);
            if (error != std::errc{} || p != digits.data() + digits.size())
                throw std::runtime_error("bad seed line: " + std::string(line));
            parsed.setup.seed = seed;
            inScores = false;
        } else if (line == "scores before") {
            parsed.setup.scoresBefore.emplace();
            inScores = true;
        } else if (inScores) {
            const auto bytes = parseHex(line, line);
            parsed.setup.scoresBefore->insert(parsed.setup.scoresBefore->end(), bytes.begin(),
                                              bytes.end());
        }
    }
    // Only key lines are needed to replay a run. Screens, sounds and the closing scores in the
    // body are what a replay is compared against.
    for (const std::string_view line : lines(parsed.body)) {
        if (line.starts_with("key ")) parsed.keys.push_back(parseKey(line.substr(4), line));
    }
    return parsed;
}

// Rebuilds each wait's full screen from the change-only rows. rows and look carry over between
// waits, so a row unchanged since an earlier snapshot prints as it was. An unchanged wait repeats
// the previous screen under its own wait line. Any other line, such as key, tone, end or scores,
// flushes the pending screen and is copied as is.
std::string wholeScreens(std::string_view body) {
    std::array<std::string, Screen::rows> rows;
    std::string look;
    std::string out;
    std::string pending;  // the wait line whose screen follows
    const auto flush = [&] {
        if (pending.empty()) return;
        out += pending + "\n" + look + "\n";
        for (const std::string& row : rows)
            out += row + "\n";
        pending.clear();
    };
    for (const std::string_view line : lines(body)) {
        if (line.starts_with("wait ")) {
            flush();
            const std::size_t unchanged = line.find(" (unchanged)");
            pending = std::string(line.substr(0, unchanged));
        } else if (!pending.empty() && line.starts_with("border ")) {
            look = std::string(line);
        } else if (!pending.empty() && line.size() > 3 && line[2] == '|') {
            // Reads the "%2d|" label: " 7|" gives 7 and "12|" gives 12.
            const int row = (line[0] == ' ' ? 0 : line[0] - '0') * 10 + (line[1] - '0');
            if (row >= 1 && row <= Screen::rows) rows[static_cast<std::size_t>(row - 1)] = line;
        } else {
            flush();
            out += std::string(line) + "\n";
        }
    }
    flush();
    return out;
}

// Every operation refuses and leaves bytes untouched while failing is set, so tests can drive a
// journal that cannot be written.
bool MemoryJournal::start(std::string_view text) {
    if (failing) return false;
    bytes = std::string(text);
    return true;
}

bool MemoryJournal::append(std::string_view text) {
    if (failing) return false;
    bytes += text;
    return true;
}

bool MemoryJournal::cut(std::size_t length) {
    if (failing) return false;
    // A length past the end leaves bytes as they are rather than padding them.
    bytes.resize(std::min(length, bytes.size()));
    return true;
}

bool MemoryJournal::remove() {
    if (failing) return false;
    bytes.clear();
    return true;
}

// Returns an empty string when the texts match line for line. Otherwise it gives the 1-based line
// number, up to six shared lines before it, and both differing lines, with "<end>" for a side that
// ran out. lines drops a final newline, so texts that differ only there compare equal.
std::string firstDifference(std::string_view expected, std::string_view actual) {
    const auto want = lines(expected);
    const auto got = lines(actual);
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    if (i == want.size() && i == got.size()) return {};
    std::ostringstream out;
    out << "first difference at body line " << i + 1 << "\n";
    const std::size_t from = i >= 6 ? i - 6 : 0;
    for (std::size_t k = from; k < i; ++k)
        out << "  same     " << want[k] << "\n";
    out << "  expected " << (i < want.size() ? std::string(want[i]) : "<end>") << "\n";
    out << "  actual   " << (i < got.size() ? std::string(got[i]) : "<end>") << "\n";
    return out.str();
}

}  // namespace cap::test
