#include "citizens/character.h"
#include "citizens/beggar.h"
#include "citizens/peasant.h"
#include "citizens/worker.h"
#include "units/damage_source.h"
#include "units/damageable.h"
#include "units/droppables/droppable_tool.h"
#include "units/little_world.h"

namespace {

TEST(Character, AHitCostsAWorkerHisHammerAndAPeasantHisTrade) {
  LittleWorld world;
  const Ref<Worker> worker = world.Spawn<Worker>("Prefabs/Characters/Worker", 0.f);
  const Ref<SceneObject> troll = Spawn("{}");
  RunSeconds(0.5f);

  worker->GetComponent<Damageable>()->ReceiveDamage(1, troll, DamageSource::Troll);
  RunFrames();
  EXPECT_FALSE(worker->activeInHierarchy());
  const Ref<Peasant> peasant = LittleWorld::Find<Peasant>();
  ASSERT_TRUE(peasant);
  const Ref<DroppableTool> hammer = LittleWorld::Find<DroppableTool>();
  ASSERT_TRUE(hammer);
  EXPECT_EQ(hammer->tag(), "Hammer");

  // Stunned, he cannot be hurt; once up again, the next hit leaves a vagrant.
  peasant->GetComponent<Damageable>()->ReceiveDamage(1, troll, DamageSource::Troll);
  RunFrames();
  EXPECT_TRUE(peasant->activeInHierarchy());
  RunSeconds(3.5f);
  peasant->GetComponent<Damageable>()->ReceiveDamage(1, troll, DamageSource::Troll);
  RunFrames();
  EXPECT_FALSE(peasant->activeInHierarchy());
  EXPECT_EQ(LittleWorld::Count<Beggar>(), 1);
}

}  // namespace
