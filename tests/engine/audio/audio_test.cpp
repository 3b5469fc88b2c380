/*
 * Plays a generated tone through the real sources and mixer into memory and measures what comes
 * out. PlayTone writes the file, mounts its folder and spawns a source that starts by itself;
 * Listen then runs the game and renders sound frame by frame, returning the peak of each side and
 * the pitch. Tests change the source, mixer or listener between two calls of Listen and compare
 * the results.
 */
#include "engine/audio/audio.h"

#include <sndfile.h>

#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "support/testing.h"

namespace {

constexpr int Rate = 44100;

void WriteTone(const std::string& name, float seconds) {
  SF_INFO info{.samplerate = Rate, .channels = 1, .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS};
  SNDFILE* file = sf_open((TestFolder() + "/" + name + ".ogg").c_str(), SFM_WRITE, &info);
  for (int i = 0; i < seconds * Rate; ++i) {
    const float sample = 0.5f * std::sin(2.f * Mathf::PI * static_cast<float>(i % 100) / 100.f);  // 441 Hz
    sf_write_float(file, &sample, 1);
  }
  sf_close(file);
}

void MountTestFolder() {
  ASSERT_TRUE(Content::Exists("Audio/MainMixer"));  // the game's own content comes first
  Content::Mount(TestFolder());
}

struct Heard {
  Vector2 level{0.f};  // left, right
  float hertz = 0.f;
};

/// Runs the game and the device in step.
Heard Listen(float seconds) {
  Heard heard;
  float previous = 0.f;
  // Samples come in left and right pairs. Each rise of the left side through zero adds 1 /
  // seconds, so 882 rises in 2 s give 441 Hz. The first frame is rendered but not measured, which
  // lowers the pitch slightly: over one second by a sixtieth, about 15 Hz at 882 Hz, within the
  // tolerance used there.
  for (int frame = 0; frame < seconds * 60.f; ++frame) {
    RunFrames();
    const std::vector<float> samples = Audio::Render(1.f / 60.f);
    for (size_t i = 0; frame > 0 && i < samples.size(); i += 2) {
      heard.level = glm::max(heard.level, Vector2(samples[i], samples[i + 1]));
      heard.hertz += std::exchange(previous, samples[i]) < 0.f && samples[i] >= 0.f ? 1.f / seconds : 0.f;
    }
  }
  return heard;
}

Ref<AudioSource> PlayTone(float seconds) {
  // The clip is found by name when the source is spawned, so the file and the mount must come
  // first.
  WriteTone("Tone", seconds);
  MountTestFolder();
  EXPECT_TRUE(Audio::OpenInMemory());
  return Spawn("components: {AudioSource: {clip: Tone, playOnStart: true, mixer: Audio/MainMixer, group: Game}}")
      ->GetComponent<AudioSource>();
}

TEST(Audio, LevelAndPitchFollowTheSourceAndTheMixer) {
  const Ref<AudioSource> source = PlayTone(1.f);
  source->loop = true;
  const Heard plain = Listen(1.5f);
  EXPECT_NEAR(plain.hertz, 441.f, 10.f);

  source->pitch = 2.f;
  // A change of -6.02 dB is a factor of 10^(-6.02 / 20), about 0.5.
  source->mixer->SetFloat("SFXVol", -6.02f);
  const Heard changed = Listen(1.f);
  EXPECT_NEAR(changed.hertz, 882.f, 20.f);
  EXPECT_NEAR(changed.level.x / plain.level.x, 0.5f, 0.05f);

  source->mixer->TransitionTo("MusicOnly", 0.f);
  EXPECT_LT(Listen(0.2f).level.x, 0.01f);
}

TEST(Audio, AStreamPlaysToItsEndAndHoldsItsPlaceInAPause) {
  const Ref<AudioSource> source = PlayTone(9.f);
  EXPECT_NEAR(Listen(4.f).hertz, 441.f, 5.f);
  AudioListener::pause = true;
  EXPECT_LT(Listen(1.f).level.x, 0.01f);
  AudioListener::pause = false;
  // With the 4 s from before the pause, 8.9 s of the 9 s tone are played here. Had the second of
  // pause counted, the tone would have ended already. The next 0.2 s pass the end.
  EXPECT_NEAR(Listen(4.9f).hertz, 441.f, 5.f);
  EXPECT_TRUE(source->isPlaying());
  Listen(0.2f);
  EXPECT_FALSE(source->isPlaying());
}

TEST(Audio, SoundsInTheWorldComeFromTheirSideAndFadeWithDistance) {
  const Ref<AudioSource> source = PlayTone(2.f);
  Spawn("components: {AudioListener: {}}");
  source->spatialBlend = 1.f;
  source->setX(5.f);
  const Heard near = Listen(0.3f);
  EXPECT_GT(near.level.y, near.level.x * 1.5f);
  source->setX(source->maxDistance);
  EXPECT_LT(Listen(0.3f).level.y, 0.01f);
  EXPECT_TRUE(source->isPlaying());
}

TEST(Audio, ADamagedFileIsNamed) {
  std::ofstream(TestFolder() + "/Broken.ogg") << "not a sound";
  MountTestFolder();
  const LogCapture log(LogCapture::ExpectFaults);
  Content::Find<AudioClip>("Broken");
  EXPECT_TRUE(log.Contains("Broken.ogg"));
}

}  // namespace
