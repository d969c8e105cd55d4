#pragma once

#include <string>
#include <string_view>

namespace cap {

class Game;

// The kinds of typed answer, each with its field and its accepted characters.
enum class EntryKind : int {
    MenuChoice = 1,
    SellAnswer = 2,
    PageAnswer = 3,
    ItemNumber = 4,
    WagerAnswer = 6,
};

// Where a kind's answer is typed: the row, the first column and the most characters it holds.
struct EntryField {
    int row;
    int column;
    int length;
};
EntryField entryField(EntryKind kind);

// Reads one typed answer in the kind's field until Enter and returns it. Refused keys beep.
std::string readEntry(Game& game, EntryKind kind);

// A yes-or-no answer, in either case.
bool isYes(std::string_view answer);
bool isNo(std::string_view answer);

}  // namespace cap
