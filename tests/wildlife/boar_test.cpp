#include "wildlife/boar.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "realm/dominion.h"
#include "routine/events/skein_behaviour_time.h"
#include "support/testing.h"
#include "wildlife/boar_spawn_group.h"
#include "world/world.h"

namespace {

/// The managers that an animal asks for, which stand still: only the animals move.
void SpawnRealm() {
  SkeinBehaviourTime::CreateDefault();
  Spawn(R"(
components: {Managers: {}}
children:
  - {name: Stats, components: {Stats: {}}}
  - {name: World, components: {World: {}}}
  - {name: Dominion, components: {Dominion: {}}}
  - {name: GameLayer, tag: GameLayer}
)");
  const Managers& managers = *Managers::Inst();
  managers.world->setEnabled(false);
  managers.dominion->setEnabled(false);
}

Ref<Boar> SpawnBoar() { return Instantiate(Content::Load<Boar>("Prefabs/Wildlife/Boar"), {3.f, 1.f, 0.f}); }

TEST(Boar, AppearsRoarsAndChases) {
  SpawnRealm();
  const Ref<Boar> boar = SpawnBoar();
  ASSERT_TRUE(boar);
  EXPECT_EQ(boar->state(), Boar::State::Appear);
  ASSERT_TRUE(RunUntil([&] { return boar->state() == Boar::State::Chase; }, 5.f));
}

// Her roar is heard, from the roaring itself, so that a partner who sees it hears it too.
TEST(Boar, IsHeardWhenSheRoars) {
  SpawnRealm();
  Spawn("{name: Ears, position: [3, 1, 0], components: {AudioListener: {}}}");
  const Ref<AudioClip> growl = Content::Load<AudioClip>("Sounds/Monarch/Growl");
  const auto roaring = [&] {
    for (const Ref<AudioSource>& source : Scenes::FindComponents<AudioSource>()) {
      if (source->isPlaying() && source->clip == growl) return true;
    }
    return false;
  };
  const Ref<Boar> boar = SpawnBoar();
  ASSERT_TRUE(RunUntil([&] { return boar->state() == Boar::State::Roar; }, 5.f));
  EXPECT_TRUE(RunUntil(roaring, 0.5f));
}

TEST(Boar, ARetreatLoadedIntoOneLifeIsNotTheNext) {
  SpawnRealm();
  Spawn("{name: Bush, position: [-30, 0, 0], components: {BoarSpawnGroup: {}}}");
  const Ref<Boar> boar = SpawnBoar();
  boar->ApplyData(BoarData{.retreating = true});
  ASSERT_TRUE(RunUntil([&] { return boar->state() == Boar::State::Retreat; }, 5.f));
  // Back to the pool and out again, as the next boar of a bush.
  boar->object()->SetActive(false);
  boar->object()->SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return boar->state() == Boar::State::Chase; }, 5.f));
  RunSeconds(4.f);
  EXPECT_EQ(boar->state(), Boar::State::Chase);
}

}  // namespace
