#include "platform/terminal/presenting_services.h"

namespace cap {

void PresentingSpeaker::tone(double frequency, double ticks) {
    terminal_.present();
    inner_.tone(frequency, ticks);
    // A tune can take a while: a stop signal that came meanwhile ends the game now.
    terminal_.throwIfStopped();
}

void PresentingSpeaker::playNotes(std::span<const Note> notes) {
    terminal_.present();
    inner_.playNotes(notes);
    terminal_.throwIfStopped();
}

void PresentingSpeaker::playMusic(std::string_view music) {
    terminal_.present();
    inner_.playMusic(music);
    terminal_.throwIfStopped();
}

}  // namespace cap
