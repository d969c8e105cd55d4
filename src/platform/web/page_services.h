#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/system_services.h"
#include "platform/web/page.h"

namespace cap::web {

// The keyboard of the page: keys typed on it, or tapped on its touch keys. Input never closes;
// a closed tab simply ends the program.
class PageKeyboard : public Keyboard {
  public:
    explicit PageKeyboard(Page& page) : page_(page) {}
    Key readKey() override { return page_.waitForKey(); }
    Key readPress() override { return page_.waitForKey(true); }
    void dropTypedAhead() override { page_.dropTypedAhead(); }

  private:
    Page& page_;
};

// The wall clock of the machine; pauses wait in the page, showing the screen first.
class PageClock : public Clock {
  public:
    explicit PageClock(Page& page) : page_(page) {}
    double secondsSinceMidnight() override { return wall_.secondsSinceMidnight(); }
    void pause(double seconds) override;

  private:
    Page& page_;
    SystemClock wall_;
};

// The speaker through the page's WebAudio: the square wave with its short fades, each tone
// following the one before, the program held as the speaker holds it. The beep is a short tone
// of its own that holds nothing. Sound starts with the first key or tap, as browsers ask; until
// then tones are silent but keep their time.
std::unique_ptr<Speaker> openPageSpeaker(Page& page);

}  // namespace cap::web
