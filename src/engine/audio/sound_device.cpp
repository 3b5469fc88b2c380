/*
 * Plays sounds through OpenAL. SoundDevice owns the device and its context and hands out voices,
 * each of which owns one OpenAL source. A short file is decoded whole into a buffer that is kept
 * by path, while a long one passes through a queue of small buffers. Voice::Update refills that
 * queue, so a streamed voice needs regular calls to go on sounding. Voices have to be destroyed
 * before the device, because deleting a source needs the context.
 */
#include "engine/audio/sound_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>

namespace {

constexpr float StreamedFromSeconds = 8.f;
constexpr int StreamBufferCount = 8;
// At 44100 Hz one buffer lasts about 0.19 s and all eight about 1.5 s, which is how long a stream
// at normal pitch plays on without an update.
constexpr int StreamBufferFrames = 8192;

ALenum FormatOf(const SoundFile& file) { return file.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

void Upload(ALuint buffer, const SoundFile& file, const std::vector<int16_t>& samples) {
  alBufferData(buffer, FormatOf(file), samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
               file.sampleRate());
}

ALint Query(ALuint source, ALenum what) {
  ALint value = 0;
  alGetSourcei(source, what, &value);
  return value;
}

}  // namespace

Voice::Voice(unsigned source, unsigned buffer, bool loop, float startTime) : _source(source), _loop(loop) {
  alSourcei(_source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(_source, AL_LOOPING, loop);
  alSourcef(_source, AL_SEC_OFFSET, startTime);
}

Voice::Voice(unsigned source, const std::string& path, bool loop, float startTime)
    : _source(source), _loop(loop), _stream(std::make_unique<SoundFile>(path)), _streamBuffers(StreamBufferCount) {
  // AL_LOOPING is left off for a stream, as it would repeat the queued buffers; QueueNextPiece
  // loops the file instead.
  _stream->Seek(startTime);
  alGenBuffers(StreamBufferCount, _streamBuffers.data());
  for (ALuint buffer : _streamBuffers) QueueNextPiece(buffer);
}

Voice::~Voice() {
  // The source goes first, since OpenAL does not delete a buffer that is still attached to one.
  alDeleteSources(1, &_source);
  if (_stream) alDeleteBuffers(StreamBufferCount, _streamBuffers.data());
}

void Voice::QueueNextPiece(unsigned buffer) {
  std::vector<int16_t> samples(static_cast<size_t>(StreamBufferFrames) * static_cast<size_t>(_stream->channels()));
  size_t count = _stream->Read(samples);
  // At the end of the file a loop goes back to the start and reads again; the last piece before
  // that may be a short one.
  if (count == 0 && _loop) {
    _stream->Seek(0.f);
    count = _stream->Read(samples);
  }
  // The buffer stays out of the queue, so a stream that does not loop runs empty and stops.
  if (count == 0) return;
  samples.resize(count);
  Upload(buffer, *_stream, samples);
  alSourceQueueBuffers(_source, 1, &buffer);
}

void Voice::RefillStream() {
  // Buffers leave the queue in the order they were played, and each goes back to its end with the
  // next piece.
  for (int played = Query(_source, AL_BUFFERS_PROCESSED); played > 0; --played) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(_source, 1, &buffer);
    QueueNextPiece(buffer);
  }
}

void Voice::Update(float gain, float pitch, float pan, bool paused) {
  alSourcef(_source, AL_GAIN, gain);
  alSourcef(_source, AL_PITCH, pitch);
  // The stereo speakers stand 30 degrees to either side.
  const float sine = pan / 2.f;
  // Puts the source on a unit circle ahead of the listener: a pan of 1 gives a sine of 0.5, which
  // is 30 degrees to the right.
  alSource3f(_source, AL_POSITION, sine, 0.f, -std::sqrt(1.f - sine * sine));

  const ALint state = Query(_source, AL_SOURCE_STATE);
  if (_stream && state != AL_INITIAL) RefillStream();
  // A source stops by itself when updates come too late. If the refill has queued something since,
  // it is started again; an empty queue means that the file is over.
  const bool ranDry = state == AL_STOPPED && _stream && Query(_source, AL_BUFFERS_QUEUED) > 0;
  if (paused) {
    // A voice made during a pause stays in its initial state and starts with the first update
    // after it.
    if (state == AL_PLAYING) alSourcePause(_source);
  } else if (state == AL_INITIAL || state == AL_PAUSED || ranDry) {
    alSourcePlay(_source);
  }
}

// A paused voice, or one that was never started, counts as ended too.
bool Voice::HasEnded() const { return Query(_source, AL_SOURCE_STATE) != AL_PLAYING; }

std::unique_ptr<SoundDevice> SoundDevice::Open(bool toMemory) {
  static constexpr ALCint memoryFormat[] = {ALC_FORMAT_CHANNELS_SOFT,
                                            ALC_STEREO_SOFT,
                                            ALC_FORMAT_TYPE_SOFT,
                                            ALC_FLOAT_SOFT,
                                            ALC_FREQUENCY,
                                            MemorySampleRate,
                                            0};
  ALCdevice* device = toMemory ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, toMemory ? memoryFormat : nullptr);
  if (!context) {
    alcCloseDevice(device);
    return nullptr;
  }
  alcMakeContextCurrent(context);
  // Position then affects direction only; the fading with distance is already in the gain that
  // AudioSource passes.
  alDistanceModel(AL_NONE);
  return std::unique_ptr<SoundDevice>(new SoundDevice(device, context));
}

SoundDevice::~SoundDevice() {
  // These voices still hold sources that use the shared buffers, so they go before the buffers,
  // and both go before the context.
  _ringingOut.clear();
  for (const auto& [path, buffer] : _buffers) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(_context);
  alcCloseDevice(_device);
}

unsigned SoundDevice::BufferOf(const std::string& path) {
  if (const auto found = _buffers.find(path); found != _buffers.end()) return found->second;
  SoundFile file(path);
  std::vector<int16_t> samples(file.frames() * file.channels());
  // The header's frame count sizes the vector, and what was really decoded trims it.
  samples.resize(file.Read(samples));
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  Upload(buffer, file, samples);
  return _buffers[path] = buffer;
}

std::unique_ptr<Voice> SoundDevice::Play(const std::string& path, float length, bool loop, float startTime) {
  // Frees the sources of finished voices before asking for a new one.
  std::erase_if(_ringingOut, [](const auto& voice) { return voice->HasEnded(); });
  ALuint source = 0;
  // Clears any earlier error, so that the check below sees only that of alGenSources.
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return nullptr;
  if (length >= StreamedFromSeconds) return std::make_unique<Voice>(source, path, loop, startTime);
  return std::make_unique<Voice>(source, BufferOf(path), loop, startTime);
}

// The voice gets no more updates: it plays what it has queued at its last gain, and is dropped by
// a later Play or with the device.
void SoundDevice::RingOut(std::unique_ptr<Voice> voice) { _ringingOut.push_back(std::move(voice)); }

std::vector<float> SoundDevice::Render(int frames) {
  std::vector<float> samples(static_cast<size_t>(frames) * 2);
  alcRenderSamplesSOFT(_device, samples.data(), frames);
  return samples;
}
