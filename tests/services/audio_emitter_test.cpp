#include "services/audio/audio_emitter.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "monarch/player.h"
#include "routine/events/skein_behaviour_time.h"
#include "services/audio/audio_pool.h"
#include "services/audio/audio_tables.h"
#include "support/scenario.h"
#include "support/testing.h"

namespace {

Ref<AudioEmitter> Emitter(std::string_view path) { return Content::Load<AudioEmitter>(path); }

class AudioEmitterTest : public testing::Test {
 protected:
  AudioEmitterTest() { SkeinBehaviourTime::CreateDefault(); }

  const Ref<SceneObject> listener = Spawn("components: {AudioListener: {}}");
};

TEST_F(AudioEmitterTest, AtMostEightCopiesPlayAndFinishedOnesAreUsedAgain) {
  const Ref<AudioEmitter> sound = Emitter("Audio/UI/Select");
  std::unordered_set<Ref<AudioEmitter>> instances;
  for (int copy = 0; copy < 8; ++copy) instances.insert(sound->Play());
  EXPECT_EQ(instances.size(), 8u);
  EXPECT_FALSE(sound->Play());

  RunSeconds(3.f);
  EXPECT_TRUE(instances.contains(sound->Play(-7))) << "an index that no clip has means the default";
}

TEST_F(AudioEmitterTest, NothingIsPlayedOutOfEarshotOrWithoutAListener) {
  const Ref<AudioEmitter> step = Emitter("Audio/Citizens/Step");
  EXPECT_FALSE(step->Play(Vector3(40.f, 0.f, 0.f)));
  EXPECT_FALSE(step->Play(Vector3(3.f, 0.f, 50.f))) << "depth is distance too";
  EXPECT_TRUE(step->Play(Vector3(3.f, 0.f, 1.f)));

  DestroyImmediate(listener);
  EXPECT_FALSE(Emitter("Audio/UI/Select")->Play());
}

TEST_F(AudioEmitterTest, ALoopFallsSilentOutOfEarshotAndResumesWhereItStopped) {
  const Ref<SceneObject> fire = Spawn("name: Fire");
  const Ref<AudioSource> loop = Emitter("Audio/Buildings/FireLoop")->PlayLooped(fire)->source();
  RunSeconds(0.5f);
  const float reached = loop->time();

  fire->setX(40.f);
  RunSeconds(1.f);
  EXPECT_FALSE(loop->isPlaying());

  fire->setX(0.f);
  ASSERT_TRUE(RunUntil([&] { return loop->isPlaying(); }));
  EXPECT_NEAR(loop->time(), reached, 0.2f);
}

// A sound that picks its clip at random draws for it even when it has only the one clip, so that the draws after it are
// the same whatever clips a sound is given, and a seed's run with them.
TEST_F(AudioEmitterTest, ARandomSoundDrawsForItsClipWhateverClipsItHas) {
  const auto stateAfter = [](std::string_view path) {
    Random::Seed(7);
    EXPECT_TRUE(Emitter(path)->Play()) << path;
    return Random::state();
  };
  EXPECT_EQ(stateAfter("Audio/Coins/Bag"), stateAfter("Audio/Weather/Thunder")) << "one clip against two";
}

// A sound stopped while it faded out is played again at once by the same instance: the old fade leaves it alone.
TEST(AudioOnAnIsland, AnInstanceUsedAgainIsNotTouchedByTheFadeOfItsLastSound) {
  Scenario game;
  const Ref<SceneObject> fire = SceneObject::Create("Fire");
  fire->setPosition({game.monarch()->x(), 0.f, 0.f});
  const Ref<AudioEmitter> sound = Emitter("Audio/Buildings/FireLoop");
  const Ref<AudioEmitter> first = sound->PlayLooped(fire);
  ASSERT_TRUE(first);
  game.Run(0.5f);
  ASSERT_TRUE(first->source()->isPlaying());
  const float volume = first->source()->volume;
  first->FadeOut(10.f);
  game.Run(0.5f);
  first->Stop();

  const Ref<AudioEmitter> again = sound->PlayLooped(fire);
  ASSERT_EQ(again, first);
  game.Run(1.5f);
  EXPECT_TRUE(again->source()->isPlaying());
  EXPECT_FLOAT_EQ(again->source()->volume, volume);
}

// A loop out of earshot that is told to fade out ends there, and does not come back when its place comes near again.
TEST(AudioOnAnIsland, ALoopFadedOutOfEarshotStaysSilentWhenItsPlaceComesBack) {
  Scenario game;
  const float here = game.monarch()->x();
  const Ref<SceneObject> fire = SceneObject::Create("Fire");
  fire->setPosition({here, 0.f, 0.f});
  const Ref<AudioEmitter> loop = Emitter("Audio/Buildings/FireLoop")->PlayLooped(fire);
  ASSERT_TRUE(loop);
  game.Run(0.5f);
  ASSERT_TRUE(loop->source()->isPlaying());
  fire->setX(here + 60.f);
  game.Run(1.5f);
  ASSERT_FALSE(loop->source()->isPlaying());

  loop->FadeOut(1.f);
  fire->setX(here);
  game.Run(3.f);
  EXPECT_FALSE(loop->source()->isPlaying());
  EXPECT_FALSE(loop->isPlaying());
}

TEST(SyncedEmitters, EachIsInTheTableAtItsOwnId) {
  const Ref<SyncedEmittersData> table = Content::Load<SyncedEmittersData>("Audio/SyncedEmitters");
  for (const Ref<AudioEmitter>& emitter : Content::LoadAll<AudioEmitter>("Audio")) {
    if (emitter->isAutoNetSynced) EXPECT_EQ(table->GetEmitter(emitter->networkSyncId), emitter) << emitter->name();
  }
  // Without entries the partner hears none of the host's own sounds.
  ASSERT_FALSE(table->emitters.empty());
  for (int id = 0; id < std::ssize(table->emitters); ++id) {
    const Ref<AudioEmitter> entry = table->GetEmitter(id);
    ASSERT_TRUE(entry) << id;
    EXPECT_TRUE(entry->isAutoNetSynced) << entry->name();
    EXPECT_EQ(entry->networkSyncId, id) << entry->name();
  }
}

}  // namespace
