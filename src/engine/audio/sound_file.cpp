/*
 * Decodes sound files through libsndfile. The constructor rejects what the rest cannot handle, so
 * Seek and Read can rely on at least one frame and no more than two channels. Both work on one
 * file position, and each Read goes on where the last ended.
 */
#include "engine/audio/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

SoundFile::SoundFile(const std::string& path) {
  SF_INFO info{};
  _file = sf_open(path.c_str(), SFM_READ, &info);
  if (!_file) throw std::runtime_error("Cannot read the sound " + path + ": " + sf_strerror(nullptr));
  if (info.channels > 2 || info.frames <= 0 || info.frames == SF_COUNT_MAX) {
    // The destructor does not run when the constructor throws, so the file is closed here.
    sf_close(_file);
    throw std::runtime_error("The sound " + path + " is cut short or has more than two channels");
  }
  _channels = info.channels;
  _sampleRate = info.samplerate;
  _frames = info.frames;
}

SoundFile::~SoundFile() { sf_close(_file); }

void SoundFile::Seek(float seconds) {
  const auto frame = static_cast<int64_t>(seconds * static_cast<float>(_sampleRate));
  // Stops at the last frame instead of the end, so that a start time past the end still leaves
  // something to read.
  sf_seek(_file, std::clamp<int64_t>(frame, 0, _frames - 1), SEEK_SET);
}

size_t SoundFile::Read(std::span<int16_t> samples) {
  // A lossy codec overshoots full scale, which the library's own conversion to integers would wrap into a click.
  std::vector<float> decoded(samples.size() - samples.size() % _channels);
  decoded.resize(std::max<sf_count_t>(sf_read_float(_file, decoded.data(), std::ssize(decoded)), 0));
  // A sample of 1.2 becomes 32767, and one of -1 becomes -32767.
  std::ranges::transform(decoded, samples.begin(),
                         [](float sample) { return static_cast<int16_t>(std::clamp(sample, -1.f, 1.f) * INT16_MAX); });
  return decoded.size();
}
