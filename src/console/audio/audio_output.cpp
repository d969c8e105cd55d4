// TODO(sound): the audio device.
namespace cap {}
