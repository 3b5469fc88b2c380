#include "world/nature/grass.h"
#include "common/scene/pool.h"
#include "engine/render/sprite.h"
#include "realm/holder.h"
#include "support/testing.h"
#include "units/little_world.h"

namespace {

// A patch handed out again by its pool is a new patch: it starts low, however tall it stood before it was parked.
TEST(Grass, APatchTakenAgainFromThePoolStartsAtTheLowestStage) {
  LittleWorld world;
  std::vector<Ref<Sprite>>& sprites = Managers::Inst()->holder->grassSprites;
  for (int stage = Grass::MinStage; stage <= Grass::MaxStage; ++stage) {
    for (int variation = 0; variation < 8; ++variation) {
      sprites.push_back(
          Content::Load<Sprite>(Format("Sprites/Landscape/OakAndBirch/Grass#s{0}.{1}", stage, variation)));
    }
  }
  const Ref<Grass> patch = world.Spawn<Grass>("Prefabs/Environment/Grass", 10.f);
  patch->setStage(5);
  Pool::Despawn(patch->object(), true);

  const Ref<Grass> again = world.Spawn<Grass>("Prefabs/Environment/Grass", -10.f);
  ASSERT_EQ(again, patch) << "the pool hands out the parked patch";
  EXPECT_EQ(again->stage(), Grass::MinStage);
}

}  // namespace
