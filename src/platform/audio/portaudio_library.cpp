#include "platform/audio/portaudio_library.h"

#include <dlfcn.h>

namespace cap::audio {
namespace {

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

}  // namespace

std::optional<PortAudio> loadPortAudio(const char* file) {
    // Every symbol now, so that a broken installation fails here rather than in the middle of a
    // tune; local, so that its names never stand in for anyone else's.
    void* library = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;
    PortAudio functions;
#define CAPITALIUM_PORTAUDIO_FIND(name) &&find(library, #name, functions.name)
    const bool complete = true CAPITALIUM_PORTAUDIO_FUNCTIONS(CAPITALIUM_PORTAUDIO_FIND);
#undef CAPITALIUM_PORTAUDIO_FIND
    if (!complete) {
        ::dlclose(library);
        return std::nullopt;
    }
    return functions;
}

const PortAudio* installedPortAudio() {
    static const std::optional<PortAudio> installed = loadPortAudio(CAPITALIUM_PORTAUDIO_LIBRARY);
    return installed ? &*installed : nullptr;
}

}  // namespace cap::audio
