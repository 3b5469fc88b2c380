/*
 * Owns the one sound device, real or in memory, and has the audio sources advanced on it once per
 * Audio phase, with a null device while none is open.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_device.h"

namespace {

std::unique_ptr<SoundDevice> device;

bool OpenDevice(bool inMemory) {
  Audio::Close();
  device = SoundDevice::Open(inMemory);
  if (!device) Log::Warning("There is no sound device; the game runs silently");
  return device != nullptr;
}

const FrameSystem audioStep(FramePhase::Audio, [] { AudioSource::AdvanceAll(device.get()); });
const FrameSystem audioShutdown(FramePhase::Shutdown, Audio::Close);

}  // namespace

bool Audio::Open() { return OpenDevice(false); }

bool Audio::OpenInMemory() { return OpenDevice(true); }

void Audio::Close() {
  // Voices are released while the device they play on still exists.
  AudioSource::ReleaseVoices();
  device.reset();
}

std::vector<float> Audio::Render(float seconds) {
  if (!device) return {};
  return device->Render(Mathf::RoundToInt(seconds * SoundDevice::MemorySampleRate));
}
