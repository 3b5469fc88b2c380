/*
 * Works out a clip's length and decoded size from its sound file when the asset loads.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/sound_file.h"

REFLECT(AudioClip, Asset) {}

namespace {

const Content::FileType oggFiles(".ogg", "AudioClip");

}  // namespace

void AudioClip::OnLoaded() {
  _file = Content::FileOf(resourcePath(), ".ogg");
  const SoundFile sound(_file);
  _length = static_cast<float>(sound.frames()) / static_cast<float>(sound.sampleRate());
  // A second of 44.1 kHz stereo comes to 176400 bytes.
  _decodedBytes = sound.frames() * sound.channels() * sizeof(int16_t);
}
