/*
 * Reads typed answers in fixed screen fields: entryField() gives each kind its place and width,
 * readEntry() echoes accepted keys there until Enter, and isYes() and isNo() test the text it
 * returns. Refused keys beep and are reported through the commentary.
 */
#include "kernel/entry.h"

#include "kernel/game.h"

namespace cap {

EntryField entryField(EntryKind kind) {
    switch (kind) {
        case EntryKind::MenuChoice:
            return {22, 48, 1};
        case EntryKind::SellAnswer:
            return {22, 55, 1};
        case EntryKind::PageAnswer:
            return {22, 50, 1};
        case EntryKind::ItemNumber:
            return {22, 47, 2};
        case EntryKind::WagerAnswer:
            return {18, 50, 1};
    }
    // Reached only for a value outside the named kinds, which gets the menu choice's field.
    return {22, 48, 1};
}

namespace {

bool takesDigits(EntryKind kind) {
    return kind == EntryKind::MenuChoice || kind == EntryKind::ItemNumber;
}

// lowestDigit is '1' until a digit from 1 to 9 has been typed, then '0'.
bool accepts(EntryKind kind, int code, char lowestDigit) {
    switch (kind) {
        case EntryKind::MenuChoice:
            return code >= lowestDigit && code <= '5';
        case EntryKind::ItemNumber:
            return code >= lowestDigit && code <= '9';
        case EntryKind::SellAnswer:
        case EntryKind::PageAnswer:
        case EntryKind::WagerAnswer:
            return code == 'Y' || code == 'N' || code == 'y' || code == 'n';
    }
    return false;
}

}  // namespace

std::string readEntry(Game& game, EntryKind kind) {
    Screen& screen = game.screen;
    const EntryField field = entryField(kind);
    std::string text;
    int column = field.column;
    // A "0" is refused until some other digit has been handled, so an answer never starts
    // with a zero unless the player has already touched a real digit.
    char lowestDigit = '1';

    for (;;) {
        screen.moveCursor(field.row, column);
        screen.showCursor(true);
        const Key key = game.keyboard.readKey();

        // Enter ends the entry even with nothing typed, and the empty string is returned.
        if (key.code == keycode::enter) break;
        const bool full = static_cast<int>(text.size()) >= field.length;
        // With the field full, only Backspace and Enter are handled; other keys are ignored
        // without a beep.
        if (full && key.code != keycode::backspace) continue;  // silently: the field is full

        // This runs before the accept test: in a menu choice, a '7' is refused with a beep but
        // still makes a following '0' acceptable.
        if (takesDigits(kind) && key.code >= '1' && key.code <= '9') lowestDigit = '0';

        if (!key.isExtended() && accepts(kind, key.code, lowestDigit)) {
            const char ch = static_cast<char>(key.code);
            screen.write(field.row, column, std::string(1, ch));
            ++column;
            text.push_back(ch);
        } else if (key.code == keycode::backspace) {
            // Backspace on an empty field is ignored without a beep.
            if (text.empty()) continue;
            --column;
            screen.write(field.row, column, " ");
            text.pop_back();
        } else {
            game.speaker.beep();
            game.commentary.outcome("Not a choice");
        }
    }

    // The cursor is hidden and parked at row 1, column 1 once the answer is done.
    screen.showCursor(false);
    screen.moveCursor(1, 1);
    return text;
}

// Only an exact single letter counts: "yes" or " y" is neither yes nor no.
bool isYes(std::string_view answer) {
    return answer == "Y" || answer == "y";
}

bool isNo(std::string_view answer) {
    return answer == "N" || answer == "n";
}

}  // namespace cap
