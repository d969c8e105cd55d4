#pragma once

#include <string_view>

namespace cap {

// Words for what the screen shows only for an instant, only by colour or only as a drawing: the
// outcome of the player's last action ("Bought offer 1", a refused key) and the figures behind a
// chart. A front end that can show or speak words beside the screen (the page, for its status
// line and for screen readers) keeps them; the terminal has no room for them and drops them.
class Commentary {
  public:
    virtual ~Commentary() = default;
    // What the player's last action did; several in a row are all kept.
    virtual void outcome(std::string_view words) = 0;
    // The figures a chart on the screen draws, in words.
    virtual void chart(std::string_view words) = 0;
};

// The commentary of a front end that shows none.
class NoCommentary final : public Commentary {
  public:
    void outcome(std::string_view) override {}
    void chart(std::string_view) override {}
};

// One shared silent commentary, for a game given none.
inline Commentary& noCommentary() {
    static NoCommentary none;
    return none;
}

}  // namespace cap
