#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/sound_file.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

/// One sound that the device is playing. Long files are streamed; short ones share a buffer.
class Voice {
 public:
  Voice(unsigned source, unsigned buffer, bool loop, float startTime);
  Voice(unsigned source, const std::string& path, bool loop, float startTime);
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  /// `pan` runs from -1 (left) to 1 (right). The first call starts the sound.
  void Update(float gain, float pitch, float pan, bool paused);
  bool HasEnded() const;

 private:
  void QueueNextPiece(unsigned buffer);
  void RefillStream();

  unsigned _source;
  bool _loop;
  std::unique_ptr<SoundFile> _stream;
  std::vector<unsigned> _streamBuffers;
};

/// The sound card, or a stand-in for it that renders to memory.
class SoundDevice {
 public:
  static constexpr int MemorySampleRate = 44100;

  /// Gives none when there is no such device.
  static std::unique_ptr<SoundDevice> Open(bool toMemory);
  ~SoundDevice();

  /// Gives none when every voice is in use.
  std::unique_ptr<Voice> Play(const std::string& path, float length, bool loop, float startTime);
  /// Lets a voice that is about to end play its last few milliseconds.
  void RingOut(std::unique_ptr<Voice> voice);
  /// The next `frames` stereo frames of a device that renders to memory.
  std::vector<float> Render(int frames);

 private:
  SoundDevice(ALCdevice_struct* device, ALCcontext_struct* context) : _device(device), _context(context) {}

  unsigned BufferOf(const std::string& path);

  ALCdevice_struct* _device;
  ALCcontext_struct* _context;
  std::unordered_map<std::string, unsigned> _buffers;
  std::vector<std::unique_ptr<Voice>> _ringingOut;
};
