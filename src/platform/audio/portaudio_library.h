#pragma once

// The audio library is loaded when the game first opens the audio device, not linked: a game
// started without sound never maps it, and a machine without it (a server reached over SSH)
// still runs the game, silently. Its header gives only the functions' types.
#include <portaudio.h>

#include <optional>

namespace cap::audio {

// Every function of the audio library the game calls, each named as in the library.
#define CAPITALIUM_PORTAUDIO_FUNCTIONS(X) \
    X(Pa_Initialize)                      \
    X(Pa_Terminate)                       \
    X(Pa_GetDefaultOutputDevice)          \
    X(Pa_GetDeviceInfo)                   \
    X(Pa_IsFormatSupported)               \
    X(Pa_OpenStream)                      \
    X(Pa_StartStream)                     \
    X(Pa_StopStream)                      \
    X(Pa_AbortStream)                     \
    X(Pa_CloseStream)                     \
    X(Pa_IsStreamActive)                  \
    X(Pa_GetStreamInfo)

struct PortAudio {
#define CAPITALIUM_PORTAUDIO_MEMBER(name) decltype(&::name) name = nullptr;
    CAPITALIUM_PORTAUDIO_FUNCTIONS(CAPITALIUM_PORTAUDIO_MEMBER)
#undef CAPITALIUM_PORTAUDIO_MEMBER
};

// Loads the shared library `file` (a bare name is searched for as the dynamic loader does) and
// finds every function above in it. Empty when it cannot be loaded or lacks one of them; then
// it is let go again. A library that loads stays for the rest of the process: its sound
// back ends may leave threads and exit handlers behind, which must not outlive its code.
std::optional<PortAudio> loadPortAudio(const char* file);

// The installed library, loaded by the first call and kept; nullptr where it cannot be loaded.
const PortAudio* installedPortAudio();

}  // namespace cap::audio
