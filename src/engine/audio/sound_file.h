#pragma once

#include <cstdint>
#include <span>
#include <string>

struct sf_private_tag;

/// Decodes a sound file to 16-bit samples, a piece at a time.
class SoundFile {
 public:
  /// Throws a message that names the file when it is missing, damaged or has more than two channels.
  explicit SoundFile(const std::string& path);
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  int channels() const { return _channels; }
  int sampleRate() const { return _sampleRate; }
  int64_t frames() const { return _frames; }

  void Seek(float seconds);
  /// Fills the start of `samples`, the channels interleaved, and returns how many were written: 0 at the end.
  size_t Read(std::span<int16_t> samples);

 private:
  sf_private_tag* _file = nullptr;
  int _channels = 0;
  int _sampleRate = 0;
  int64_t _frames = 0;
};
