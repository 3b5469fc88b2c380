#pragma once

#include "engine/engine.h"

/// A sound file of the content folder. Its samples are only read when a device plays it.
class AudioClip : public Asset {
 public:
  /// In seconds.
  float length() const { return _length; }
  const std::string& file() const { return _file; }
  size_t decodedBytes() const { return _decodedBytes; }

  void OnLoaded() override;

 private:
  std::string _file;
  float _length = 0.f;
  size_t _decodedBytes = 0;
};
