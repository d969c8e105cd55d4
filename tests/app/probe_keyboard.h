#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace cap::test {

// Hands out scripted keys and keeps a copy of the screen as it stood at every look at the
// keyboard, so a test can see each screen the player was asked to answer. A step may also run
// an action in place of a key (to spoil the screen, or to change the game under way). When the
// script runs out it ends the session.
class ProbeKeyboard : public Keyboard {
  public:
    explicit ProbeKeyboard(const Screen& screen) : screen_(screen) {}

    Key readKey() override {
        seen.push_back(screen_);
        if (steps_.empty()) throw SessionEnded("probe script ran out");
        const std::function<Key()> step = std::move(steps_.front());
        steps_.pop_front();
        return step();
    }

    ProbeKeyboard& type(std::string_view keys) {
        for (const char ch : keys)
            press(Key::character(static_cast<unsigned char>(ch)));
        return *this;
    }
    ProbeKeyboard& press(Key key) {
        steps_.push_back([key] { return key; });
        return *this;
    }
    // Runs the action at this look at the keyboard; its key, if it returns, is the one read.
    ProbeKeyboard& then(std::function<Key()> action) {
        steps_.push_back(std::move(action));
        return *this;
    }

    std::size_t remaining() const { return steps_.size(); }

    // The screen at each look at the keyboard, in order.
    std::vector<Screen> seen;

  private:
    const Screen& screen_;
    std::deque<std::function<Key()>> steps_;
};

}  // namespace cap::test
