#include "services/audio/audio_emitter.h"

#include "engine/audio/audio_source.h"
#include "routine/events/skein_behaviour_time.h"
#include "services/audio/audio_pool.h"
#include "services/audio/audio_tables.h"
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
  EXPECT_TRUE(step->Play(Vector3(3.f, 0.f, 50.f)));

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
