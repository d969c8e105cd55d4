// A small program that puts every part of the page to work: the screen with its colours, blink
// and code-page glyphs, keys, tones, a tune and the beep, a pause, a file kept in the browser and
// a seed from the address. The browser tests drive it.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/random.h"
#include "console/screen.h"
#include "console/system_services.h"
#include "platform/web/blob_store.h"
#include "platform/web/page.h"
#include "platform/web/page_services.h"

namespace {

using cap::Key;
using cap::Screen;

// The file is the codes of the last keys typed, oldest first, as the PC's keyboard buffer holds
// them (0 and the scan code for an extended key).
constexpr std::size_t keyLogSize = 1280;
// Seconds each half of an alarm flash lasts, lit then blank, so the two flashes take 1.2 seconds
// in all.
constexpr double alarmPause = 0.3;

// Thrown after the R key, from inside the handling of a key, to the loop that starts the
// program over: an exception that crosses a key wait on its way.
struct Restart {};

// snprintf cuts the text to 127 characters and ends it with a zero, so the string stops there;
// format("TONE %d", 7) gives "TONE 7".
std::string format(const char* pattern, auto... values) {
    std::array<char, 128> buffer{};
    std::snprintf(buffer.data(), buffer.size(), pattern, values...);
    return buffer.data();
}

// value is empty both when no seed was given and when the last one was refused.
struct Seed {
    std::optional<std::uint64_t> value;
    std::string refused;  // the text of a seed that is not a whole number
};

// "--seed N" or "--seed=N", as the page passes ?seed=N.
Seed seedFrom(const std::vector<std::string_view>& arguments) {
    Seed seed;
    // Each seed argument overwrites the result, so the last one counts: "--seed=5 --seed x" ends
    // refused, while "--seed x --seed=5" ends with 5 and no refusal. A bare "--seed" at the end
    // has nothing after it and is skipped.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view text;
        if (arguments[i] == "--seed" && i + 1 < arguments.size()) {
            text = arguments[++i];
        } else if (arguments[i].starts_with("--seed=")) {
            // Seven is the length of "--seed=".
            text = arguments[i].substr(7);
        } else {
            continue;
        }
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // from_chars takes only decimal digits for an unsigned value, so "-3" and "+3" fail, a
        // value past 2^64-1 fails as out of range, and ptr short of end catches trailing text such
        // as "12x".
        if (text.empty() || ec != std::errc{} || ptr != end) {
            seed.value.reset();
            seed.refused = std::string(text);
        } else {
            seed.value = value;
            seed.refused.clear();
        }
    }
    return seed;
}

// Keeps a log of the last keyLogSize key codes, starting from the store's bytes, and draws every
// part of the screen; one object serves every restart, so the log and the key count carry over.
class Demo {
  public:
    Demo(Screen& screen, cap::Keyboard& keyboard, cap::Speaker& speaker, cap::Clock& clock,
         const cap::web::BlobStore& store, std::string seedLine)
        : screen_(screen),
          keyboard_(keyboard),
          speaker_(speaker),
          clock_(clock),
          store_(store),
          seedLine_(std::move(seedLine)),
          keyLog_(keyLogSize, 0) {
        // A store that cannot be read leaves the log all zeros.
        const cap::web::BlobRead stored = store_.load();
        if (stored.readable) adopt(stored.bytes);
    }

    // Draws the screen and handles keys until R throws Restart.
    void run(int restarts) {
        // Only an exception leaves the loop: handle throws Restart for R, and main calls run again
        // with the count raised.
        drawScreen();
        status(restarts == 0 ? std::string("READY") : format("RESTARTED %d TIME(S)", restarts));
        for (;;) {
            showPrompt();
            handle(keyboard_.readKey());
        }
    }

  private:
    void drawScreen() {
        screen_.setColours(cap::colour::white, cap::colour::blue, cap::colour::blue);
        screen_.clear();
        screen_.setColours(cap::colour::yellow, cap::colour::blue);
        // The two corners and 78 rule characters fill all 80 columns of rows 1 and 3.
        const std::string rule(78, '\xCD');
        screen_.write(1, 1, "\xC9" + rule + "\xBB");
        screen_.write(2, 1, "\xBA");
        screen_.write(2, 80, "\xBA");
        screen_.write(3, 1, "\xC8" + rule + "\xBC");
        screen_.setColours(cap::colour::white, cap::colour::blue);
        screen_.write(2, 31, "PAGE DEMONSTRATION");

        screen_.write(5, 3, "COLOURS");
        // Sixteen foreground blocks three wide, four columns apart, from column 12 to column 74.
        for (int colour = 0; colour < 16; ++colour) {
            screen_.setColours(colour, cap::colour::black);
            screen_.write(5, 12 + 4 * colour, "\xDB\xDB\xDB");
        }
        // Eight backgrounds, eight columns apart from column 12; the grey one gets black text and
        // the rest white.
        for (int colour = 0; colour < 8; ++colour) {
            screen_.setColours(
                colour == cap::colour::grey ? cap::colour::black : cap::colour::white, colour);
            screen_.write(6, 12 + 8 * colour, format(" BACK %d", colour));
        }

        screen_.setColours(cap::colour::lightCyan, cap::colour::blue);
        // Eight rows of 32 codes show all 256 byte values, each row labelled with its first code
        // in hex (00, 20 up to E0) and the glyphs in every other column from 7.
        for (int line = 0; line < 8; ++line) {
            screen_.write(8 + line, 3, format("%02X", line * 32));
            for (int i = 0; i < 32; ++i)
                screen_.write(8 + line, 7 + 2 * i,
                              std::string(1, static_cast<char>(line * 32 + i)));
        }

        // Blink is a bit or-ed into the foreground colour.
        screen_.setColours(cap::colour::white | cap::colour::blinking, cap::colour::red);
        screen_.write(17, 3, "BLINKING");
        screen_.setColours(cap::colour::white, cap::colour::blue);
        screen_.write(17, 12, "STEADY");

        screen_.write(19, 3, seedLine_);
        showStored();
        screen_.write(23, 3, "0-9 TONE  T TUNE  B BEEP  A ALARM  S SAVE  L LOAD  R RESTART");
        // Text on the last row, ending at column 78.
        screen_.write(25, 73, "ROW 25");
    }

    // Run before every key wait, this sets the colours, prompt and cursor again, after whatever
    // the last key's handling wrote.
    void showPrompt() {
        screen_.setColours(cap::colour::white, cap::colour::blue);
        screen_.write(24, 3, "PRESS A KEY:");
        screen_.moveCursor(24, 16);
        screen_.showCursor(true);
    }

    void status(const std::string& text) {
        screen_.setColours(cap::colour::white, cap::colour::blue);
        // Pads to 60 columns so a short text wipes a longer old one: "BEEP" gets 56 spaces, while
        // text over 60 characters is written unpadded.
        screen_.write(22, 3, text + std::string(60 - std::min<std::size_t>(text.size(), 60), ' '));
    }

    void showStored() {
        // Loads afresh each time, so the line shows what the store returns now, not the log in
        // memory.
        const cap::web::BlobRead stored = store_.load();
        std::string line;
        if (!stored.readable) {
            line = "STORAGE CANNOT BE READ";
        } else if (!stored.found) {
            line = "NOTHING STORED YET";
        } else {
            line =
                format("STORED %s: %zu BYTES, ENDING", store_.name().c_str(), stored.bytes.size());
            // Only the last eight bytes are shown, or all of them when fewer; a found file of 3
            // bytes shows three.
            const std::size_t shown = std::min<std::size_t>(stored.bytes.size(), 8);
            for (std::size_t i = stored.bytes.size() - shown; i < stored.bytes.size(); ++i)
                line += format(" %02X", stored.bytes[i]);
        }
        screen_.setColours(cap::colour::white, cap::colour::blue);
        // Padded to 76 columns, as status pads to 60.
        screen_.write(21, 3, line + std::string(76 - std::min<std::size_t>(line.size(), 76), ' '));
    }

    // The log becomes the end of the bytes, zeros in front when they are fewer.
    void adopt(const std::vector<std::uint8_t>& bytes) {
        // With 100 stored bytes the log becomes 1180 zeros followed by those bytes; with 2000 only
        // their last 1280 are kept.
        const std::size_t taken = std::min(bytes.size(), keyLogSize);
        std::fill(keyLog_.begin(), keyLog_.end(), 0);
        std::copy(bytes.end() - static_cast<std::ptrdiff_t>(taken), bytes.end(),
                  keyLog_.end() - static_cast<std::ptrdiff_t>(taken));
    }

    void log(std::uint8_t code) {
        // Dropping the front and appending keeps the size at keyLogSize, oldest first.
        keyLog_.erase(keyLog_.begin());
        keyLog_.push_back(code);
    }

    void handle(Key key) {
        // Counted for every key, extended ones included, and never reset, not even on restart.
        ++keysTyped_;
        screen_.setColours(cap::colour::white, cap::colour::blue);
        screen_.write(20, 3,
                      format("LAST KEY: CODE %3d SCAN %3d   KEYS TYPED: %d ", key.code, key.scan,
                             keysTyped_));
        // An extended key is logged as 0 then its scan code and triggers nothing else.
        if (key.isExtended()) {
            log(0);
            log(static_cast<std::uint8_t>(key.scan));
            return;
        }
        log(static_cast<std::uint8_t>(key.code));
        // Lowercase letters fold to upper case, so t and T both play the tune; other codes pass
        // unchanged.
        const int ch = key.code >= 'a' && key.code <= 'z' ? key.code - 'a' + 'A' : key.code;
        if (ch >= '0' && ch <= '9') {
            // Ten tones a fifth of a second long, from 220 Hz up.
            speaker_.tone(220.0 * (1 + (ch - '0') / 4.0), 3.64);
            status(format("TONE %d", ch - '0'));
            return;
        }
        switch (ch) {
            case 'T':
                // TUNE PLAYING reaches the page when the first tone is queued, since queuing
                // presents the screen; TUNE ENDED is written once playMusic returns.
                status("TUNE PLAYING");
                speaker_.playMusic("MF T120 O3 L8 CDEFGAB>C");
                status("TUNE ENDED");
                return;
            case 'B':
                speaker_.beep();
                status("BEEP");
                return;
            case 'A':
                alarm();
                return;
            case 'S':
                // The status reports the log's size or the refusal, then showStored reloads so the
                // line shows what the store returns after the save.
                status(store_.save(keyLog_) ? format("SAVED %zu BYTES", keyLog_.size())
                                            : std::string("THE BROWSER REFUSED TO SAVE"));
                showStored();
                return;
            case 'L': {
                // An unreadable store leaves the log as it was; the status depends on found alone.
                const cap::web::BlobRead stored = store_.load();
                if (stored.readable) adopt(stored.bytes);
                showStored();
                status(stored.found ? "LOADED" : "NOTHING TO LOAD");
                return;
            }
            case 'R':
                // Unwinds through run to the catch in main, which calls run again to redraw
                // everything.
                throw Restart{};
            default:
                return;
        }
    }

    // Flashes a word with pauses between, the way a game's alarm blinks.
    void alarm() {
        // Each flash clears the status, writes ALARM in yellow on red, pauses, clears and pauses
        // again, so both states are on screen for a pause each.
        for (int flash = 0; flash < 2; ++flash) {
            status("");
            screen_.setColours(cap::colour::yellow, cap::colour::red);
            screen_.write(22, 3, " ALARM ");
            clock_.pause(alarmPause);
            status("");
            clock_.pause(alarmPause);
        }
        // status also restores white on blue after the red flash.
        status("ALARM OVER");
    }

    // References only: the screen, devices and store belong to main and must outlive the Demo.
    Screen& screen_;
    cap::Keyboard& keyboard_;
    cap::Speaker& speaker_;
    cap::Clock& clock_;
    const cap::web::BlobStore& store_;
    std::string seedLine_;
    std::vector<std::uint8_t> keyLog_;
    int keysTyped_ = 0;
};

// Called once in main, so the three draws stay the same across restarts.
std::string seedLine(const Seed& seed, cap::Random& random) {
    std::string line = seed.value
                           ? format("SEED %llu", static_cast<unsigned long long>(*seed.value))
                           : std::string("NO SEED");
    // A refusal replaces the seed text, cut to 20 characters so the line stays short.
    if (!seed.refused.empty()) line = "SEED '" + seed.refused.substr(0, 20) + "' REFUSED";
    line += "  DRAWS";
    for (int i = 0; i < 3; ++i)
        line += format(" %d", cap::wholeDraw(random, 1000000));
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    // Skips argv[0], the program's name, when there is one.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    Screen screen;
    cap::web::Page page(screen);
    cap::web::PageKeyboard keyboard(page);
    cap::web::PageClock clock(page);
    const auto speaker = cap::web::openPageSpeaker(page);
    const cap::web::BlobStore store("KEYS.DAT");
    store.offerOnPage();

    const Seed seed = seedFrom(arguments);
    cap::SystemClock wallClock;
    cap::GameRandom random(wallClock, seed.value);
    Demo demo(screen, keyboard, *speaker, clock, store, seedLine(seed, random));
    // The loop never ends; each Restart caught raises the count and run draws a fresh screen.
    for (int restarts = 0;; ++restarts) {
        try {
            demo.run(restarts);
        } catch (const Restart&) {
            // Start over from a fresh screen.
        }
    }
}
