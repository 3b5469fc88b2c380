#include "common/scene/managers.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "monarch/player.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "services/audio/ambient_manager.h"
#include "services/audio/ambient_region.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_manager.h"
#include "services/audio/time_based_audio.h"
#include "support/scenario.h"
#include "world/nature/gaps.h"
#include "world/world.h"

namespace {

using Snapshot = AmbientManager::AudioSnapshots;

// The forest's sound rises over its first eight units, and another place's changing share does not take it away.
TEST(Ambience, TheForestRisesOverItsEdgeAndHoldsWhileAnotherRegionChanges) {
  Scenario game;
  const Ref<AmbientManager> ambient = game.managers()->ambient;
  // The widest forest with open ground beyond an end (woods that touch are heard as one, and a join is no edge), from
  // that end; from the one nearer the camp when both are open.
  const auto area = [](const Ref<AmbientRegion>& region) { return region->GetComponent<GAPS>()->GetRegion(); };
  const auto isForest = [](const Ref<AmbientRegion>& region) {
    return region->region == AmbientManager::Region::Forest;
  };
  const auto isOpenBeyond = [&](const Ref<AmbientRegion>& own, float end, float outward) {
    const float from = std::min(end, end + outward * 4.f), to = std::max(end, end + outward * 4.f);
    return std::ranges::none_of(AmbientRegion::all(), [&](const Ref<AmbientRegion>& other) {
      return other != own && isForest(other) && area(other).xMin() <= to && from <= area(other).xMax();
    });
  };
  Ref<AmbientRegion> forest;
  float edge = 0.f, inward = 0.f;
  for (const Ref<AmbientRegion>& region : AmbientRegion::all()) {
    if (!isForest(region) || (forest && area(region).width <= area(forest).width)) continue;
    const Rect there = area(region);
    const bool westOpen = isOpenBeyond(region, there.xMin(), -1.f), eastOpen = isOpenBeyond(region, there.xMax(), 1.f);
    if (!westOpen && !eastOpen) continue;
    forest = region;
    inward = westOpen && (!eastOpen || std::abs(there.xMin()) < std::abs(there.xMax())) ? 1.f : -1.f;
    edge = inward > 0.f ? there.xMin() : there.xMax();
  }
  ASSERT_TRUE(forest) << "no forest on the island with open ground beyond it";
  ASSERT_GT(area(forest).width, 18.f);
  const Ref<SceneObject> camera = CameraMarshaller::Inst()->GetCamera(0)->object();

  std::vector<float> heard;
  for (const float depth : {-2.f, 2.f, 4.f, 6.f, 10.f}) {
    game.Teleport(edge + inward * depth);
    game.Run(6.f);
    // The forest's rectangle follows its trees.
    const Rect now = forest->GetComponent<GAPS>()->GetRegion();
    const float inside = std::min(camera->x() - now.xMin(), now.xMax() - camera->x());
    const float expected = Mathf::Clamp01(inside / 8.f);
    EXPECT_NEAR(ambient->GetAcualSnapshotWeight(Snapshot::Forest), expected, 0.02f) << "at " << depth;
    heard.push_back(ambient->GetAcualSnapshotWeight(Snapshot::Forest));
  }
  EXPECT_TRUE(std::ranges::is_sorted(heard));
  EXPECT_GT(heard.back(), 0.5f);

  ambient->SetRegionWeight(AmbientManager::Region::Castle, 0.f, 0);
  game.Run(1.f);
  EXPECT_NEAR(ambient->GetAcualSnapshotWeight(Snapshot::Forest), forest->GetWeight(0), 0.01f)
      << "another region changed";
  EXPECT_GT(ambient->GetAcualSnapshotWeight(Snapshot::Forest), 0.5f);
}

// A forest is made of pieces that touch: at a join the sound holds, and only a real end or a gap fades it.
TEST(Ambience, TheForestHoldsWherePiecesJoin) {
  Scenario game;
  const float x = CameraMarshaller::Inst()->GetCamera(0)->x();
  const auto piece = [&](float from, float to) {
    return Spawn(Format(R"(
      position: [{0}, 0, 0]
      components:
        GAPS: {{region: [0, 0, {1}, 2]}}
        AmbientRegion: {{region: Forest}}
    )",
                        x + from, to - from))
        ->GetComponent<AmbientRegion>();
  };
  // Pieces from x + ends[0] to x + ends[1], and so on; the camera stands at x.
  struct Case {
    const char* what;
    std::vector<float> ends;
    float weight;
  };
  const std::vector<Case> cases = {
      {"a join", {-10.f, 0.f, 0.f, 20.f}, 1.f},
      {"a gap", {-10.f, 0.f, 1.f, 20.f}, 0.f},
      {"a join near an end", {-2.f, 0.f, 0.f, 20.f}, 0.25f},
      {"three pieces", {-4.f, 0.f, 0.f, 4.f, 4.f, 30.f}, 0.5f},
  };
  for (const Case& c : cases) {
    std::vector<Ref<AmbientRegion>> pieces;
    for (size_t end = 0; end < c.ends.size(); end += 2) pieces.push_back(piece(c.ends[end], c.ends[end + 1]));
    for (const Ref<AmbientRegion>& region : pieces) {
      const Rect area = region->GetComponent<GAPS>()->GetRegion();
      if (area.xMin() <= x && x <= area.xMax()) EXPECT_NEAR(region->GetWeight(0), c.weight, 0.01f) << c.what;
    }
    for (const Ref<AmbientRegion>& region : pieces) DestroyImmediate(region->object());
  }
}

}  // namespace

namespace {

Ref<AudioEmitter> Playing(std::string_view track) {
  for (const Ref<AudioEmitter>& instance : Scenes::FindComponents<AudioEmitter>()) {
    if (instance->isPlaying() && instance->name().starts_with(track)) return instance;
  }
  return nullptr;
}

// A new tune takes over from the one playing, which fades out over a second.
TEST(Music, ANewTrackFadesTheOldOneOutOverASecond) {
  Scenario game;
  const Ref<AudioManager> audio = game.managers()->audioManager;
  audio->PlayTrack(Content::Load<AudioEmitter>("Audio/Music/Meadow"));
  game.Run(1.f);
  const Ref<AudioEmitter> old = Playing("Meadow");
  ASSERT_TRUE(old);
  const float full = old->source()->volume;
  audio->PlayTrack(Content::Load<AudioEmitter>("Audio/Music/Evening"));
  game.Run(0.5f);
  EXPECT_TRUE(Playing("Evening"));
  EXPECT_TRUE(old->isPlaying());
  EXPECT_NEAR(old->source()->volume, full / 2.f, full * 0.15f) << "half way";
  game.Run(0.6f);
  EXPECT_FALSE(old->isPlaying());
}

}  // namespace

namespace {

// An island begins in a calm, and a calm leaves the wind at 0.3 of its loudness.
TEST(Ambience, ACalmSetsTheWindToItsQuietestLevel) {
  GameDriver game(Scenario::InTestHome());
  ASSERT_TRUE(game.RunUntil(
      [&] {
        game.PressOnTowardsPlay();
        return Managers::InstExists() && Managers::Inst()->ambient && Managers::Inst()->world &&
               Managers::Inst()->ambient->ambientMixer->GetFloat("WindVol") != 0.f;
      },
      180.f));
  EXPECT_NEAR(Managers::Inst()->world->WindSpeedCapped(), 0.f, 0.01f) << "a calm";
  EXPECT_NEAR(Managers::Inst()->ambient->ambientMixer->GetFloat("WindVol"), -10.45f, 0.05f);
}

}  // namespace

namespace {

// A sound of the time of day keeps its own volume until it first plays, picks any clip but the last of several, and,
// stopped and started again within its fade, plays on at its volume.
TEST(Ambience, ASoundOfTheDayPicksItsClipsAndOutlastsAStopWithinItsFade) {
  Scenario game;
  const Ref<SceneObject> object = Spawn(R"(
components:
  AudioSource: {clip: Sounds/Ambience/Cave, volume: 0.8, loop: true}
  TimeBasedAudio:
    clips: [Sounds/Ambience/Cave, Sounds/Ambience/BambooDay, Sounds/Ambience/AshfieldsDay]
    fadeDuration: 1
    randomOffset: false
)");
  const Ref<TimeBasedAudio> sound = object->GetComponent<TimeBasedAudio>();
  const Ref<AudioSource> source = object->GetComponent<AudioSource>();
  EXPECT_EQ(source->volume, 0.8f) << "not playing on start, it is not silenced";

  std::set<std::string> picked;
  for (int draw = 0; draw < 60; ++draw) {
    sound->RandomiseClip();
    picked.insert(source->clip->resourcePath());
  }
  EXPECT_EQ(picked, (std::set<std::string>{"Sounds/Ambience/BambooDay", "Sounds/Ambience/Cave"}));

  game.Run(1.5f);  // a window of all day: it plays
  ASSERT_TRUE(source->isPlaying());
  sound->StopPlaying();  // and its next frame starts it again, while the fade out still runs
  game.Run(1.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->volume, 0.8f, 0.01f);
}

}  // namespace
