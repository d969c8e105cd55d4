#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace cap {

// The game's screens in words, for a player who hears them: the rows read as sentences in
// reading order, decoration left out (logos of $, rules, frames, the bars of a chart), figures
// joined to their labels, and the question last with the keys it takes.
struct ScreenSentences {
    // Everything but the question, top to bottom.
    std::vector<std::string> items;
    // The question as the screen asks it ("ENTER SELECTION ?"), empty when the screen asks none.
    std::string question;
    // What the player has typed after it so far.
    std::string answer;
    // The keys the question takes, in a sentence ("Type Y or N, then Enter.").
    std::string keys;
};

// Reads the screen. The chart's words (the figures a chart draws) stand in for its bars.
ScreenSentences readScreen(const Screen& screen, std::string_view chart = {});

// The sentences as one text, the question and its keys last.
std::string wholeText(const ScreenSentences& sentences);

// What to say at each key wait, screen after screen.
class ScreenReader {
  public:
    struct Words {
        std::string now;    // what is new since the last key wait, the question last
        std::string whole;  // the whole screen, for reading it again
        bool newScreen = false;
    };

    // A new screen is said whole; on the same screen only the sentences that changed and the
    // question (or only the answer, when that is all that changed). The outcome of the last
    // action comes first.
    Words read(const Screen& screen, std::string_view outcome, std::string_view chart);

  private:
    std::vector<std::string> lastItems_;
    std::string lastQuestion_;
    std::string lastAnswer_;
    std::string chart_;
};

}  // namespace cap
