// Typed answers under any keys: the input is a run of key presses (a 0 byte and the byte after
// it make one extended key), typed into every kind of answer field in turn. Each answer must
// fit its field, hold only characters the field accepts, end at an Enter, and touch no cell of
// the screen outside its field.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "fuzz_check.h"
#include "kernel/entry.h"
#include "kernel/game.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/scripted_services.h"

namespace {

using cap::EntryKind;
using cap::Key;
using cap::Screen;

constexpr EntryKind kinds[] = {EntryKind::MenuChoice, EntryKind::SellAnswer, EntryKind::PageAnswer,
                               EntryKind::ItemNumber, EntryKind::WagerAnswer};

// The colours of the screen around the field and of what is typed into it.
constexpr int backdropForeground = 14, backdropBackground = 1;
constexpr int typedForeground = 15, typedBackground = 4;
// The backdrop's characters: the 48 block and line drawing characters from 176 on.
constexpr int backdropFirst = 176;

std::vector<Key> keysFrom(const std::uint8_t* data, std::size_t size) {
    std::vector<Key> keys;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            keys.push_back(Key::character(data[i]));
        } else if (i + 1 < size) {
            keys.push_back(Key::extended(data[++i]));
        }
    }
    return keys;
}

bool accepted(EntryKind kind, char ch) {
    switch (kind) {
        case EntryKind::MenuChoice:
            return ch >= '0' && ch <= '5';
        case EntryKind::ItemNumber:
            return ch >= '0' && ch <= '9';
        case EntryKind::SellAnswer:
        case EntryKind::PageAnswer:
        case EntryKind::WagerAnswer:
            return ch == 'Y' || ch == 'N' || ch == 'y' || ch == 'n';
    }
    return false;
}

// A screen full of drawing characters in the backdrop colours with the field blank, drawn once:
// each run starts from a copy.
const Screen& backdropFor(EntryKind kind) {
    static const auto backdrops = [] {
        std::vector<Screen> screens;
        for (const EntryKind k : kinds) {
            const cap::EntryField field = cap::entryField(k);
            Screen& screen = screens.emplace_back();
            screen.setColours(backdropForeground, backdropBackground);
            for (int row = 1; row <= Screen::rows; ++row) {
                std::string line;
                for (int column = 1; column <= Screen::columns; ++column)
                    line.push_back(static_cast<char>(backdropFirst + (row * 7 + column) % 48));
                screen.write(row, 1, line);
            }
            screen.write(field.row, field.column,
                         std::string(static_cast<std::size_t>(field.length), ' '));
        }
        return screens;
    }();
    std::size_t index = 0;
    while (kinds[index] != kind)
        ++index;
    return backdrops[index];
}

// Blanks the field again for the next answer, and sets the typing colours.
void clearField(Screen& screen, const cap::EntryField& field) {
    screen.setColours(backdropForeground, backdropBackground);
    screen.write(field.row, field.column, std::string(static_cast<std::size_t>(field.length), ' '));
    screen.setColours(typedForeground, typedBackground);
}

// The field shows the answer so far, in the typing colours, and blanks after it.
void checkField(const Screen& screen, const cap::EntryField& field, const std::string& shown) {
    FUZZ_CHECK(screen.misplacedWrites() == 0);
    for (int i = 0; i < field.length; ++i) {
        const Screen::Cell& cell = screen.cell(field.row, field.column + i);
        if (static_cast<std::size_t>(i) < shown.size()) {
            FUZZ_CHECK(cell.ch == static_cast<std::uint8_t>(shown[static_cast<std::size_t>(i)]));
            FUZZ_CHECK(cell.foreground == typedForeground && cell.background == typedBackground);
        } else {
            FUZZ_CHECK(cell.ch == ' ');
        }
    }
}

// The screen's cells as one block, row by row. Reading them in one piece keeps the check cheap
// enough to run on every input; the layout is checked rather than assumed.
static_assert(std::has_unique_object_representations_v<Screen::Cell>, "cells compare byte by byte");
const Screen::Cell* cellsOf(const Screen& screen) {
    const Screen::Cell* first = &screen.cell(1, 1);
    FUZZ_CHECK(&screen.cell(1, 2) == first + 1);
    FUZZ_CHECK(&screen.cell(2, 1) == first + Screen::columns);
    FUZZ_CHECK(&screen.cell(Screen::rows, Screen::columns) ==
               first + Screen::rows * Screen::columns - 1);
    return first;
}

// Every cell outside the field, character and colours, is as the backdrop left it. Checked
// once after all the answers: only the field is ever redrawn, so a stray write anywhere else
// stays to be seen.
void checkOutsideField(const Screen& screen, const Screen& backdrop, const cap::EntryField& field) {
    constexpr std::size_t cellCount = Screen::rows * Screen::columns;
    std::array<Screen::Cell, cellCount> now;
    std::copy_n(cellsOf(screen), cellCount, now.begin());
    const Screen::Cell* then = cellsOf(backdrop);
    const auto fieldStart =
        static_cast<std::size_t>((field.row - 1) * Screen::columns + field.column - 1);
    std::copy_n(then + fieldStart, field.length,
                now.begin() + static_cast<std::ptrdiff_t>(fieldStart));
    FUZZ_CHECK(std::memcmp(now.data(), then, sizeof now) == 0);
}

void checkAnswer(EntryKind kind, const cap::EntryField& field, const std::string& text) {
    FUZZ_CHECK(text.size() <= static_cast<std::size_t>(field.length));
    for (const char ch : text)
        FUZZ_CHECK(accepted(kind, ch));
}

// Answers one question after another of this kind until the keys run out.
void typeAnswers(EntryKind kind, const std::vector<Key>& keys) {
    const Screen& backdrop = backdropFor(kind);
    Screen screen = backdrop;
    cap::test::ScriptedKeyboard keyboard;
    cap::test::ScriptedSpeaker speaker;
    cap::test::FixedClock clock;
    cap::test::ScriptedRandom random;
    cap::Game game(screen, keyboard, speaker, clock, random);
    for (const Key& key : keys)
        keyboard.press(key);

    const cap::EntryField field = cap::entryField(kind);
    FUZZ_CHECK(field.length >= 1 && field.row >= 1 && field.row <= Screen::rows);
    FUZZ_CHECK(field.column >= 1 && field.column + field.length - 1 <= Screen::columns);

    for (;;) {
        clearField(screen, field);
        const std::size_t keysBefore = keyboard.keysRead();
        const int beepsBefore = speaker.beeps();
        std::string text;
        try {
            text = cap::readEntry(game, kind);
        } catch (const cap::SessionEnded&) {
            // The keys ran out half way through an answer: what it shows so far obeys the
            // same rules as a finished one.
            std::string shown = screen.text(field.row, field.column, field.length);
            shown.erase(shown.find_last_not_of(' ') + 1);
            checkAnswer(kind, field, shown);
            checkField(screen, field, shown);
            checkOutsideField(screen, backdrop, field);
            return;
        }
        checkAnswer(kind, field, text);
        checkField(screen, field, text);
        // The answer ends at an Enter and at nothing else.
        const std::size_t read = keyboard.keysRead();
        FUZZ_CHECK(read > keysBefore);
        FUZZ_CHECK(keys[read - 1] == Key::character(cap::keycode::enter));
        for (std::size_t i = keysBefore; i + 1 < read; ++i)
            FUZZ_CHECK(keys[i] != Key::character(cap::keycode::enter));
        // At most one beep a key, and the cursor is put away.
        FUZZ_CHECK(static_cast<std::size_t>(speaker.beeps() - beepsBefore) < read - keysBefore);
        FUZZ_CHECK(!screen.cursorShown());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Key> keys = keysFrom(data, size);
    for (const EntryKind kind : kinds)
        typeAnswers(kind, keys);
    return 0;
}
