#include "soldiers/warrior_peasant.h"
#include "engine/animation/animator.h"
#include "realm/dominion.h"
#include "units/little_world.h"

namespace {

// Foes that stand where they are put, so that only the warrior's judgement moves anything.
constexpr std::string_view standingFoe =
    "{layer: Enemies, tag: Enemy, components: {BoxCollider: {size: [0.6, 1.2]}, "
    "Damageable: {useHitPoints: true, initialHitPoints: 20, damagedBy: [Knight]}}}";

// An enemy within 4 along x makes him take up his stance: inside the walls however many there are, outside them only
// while there are 3 at most.
TEST(WarriorPeasant, TakesUpAFightWithinFourAlongXOutsideTheWallsOnlyAgainstThreeAtMost) {
  struct Case {
    bool insideWalls;
    int foes;
    bool fights;
  };
  for (const auto& [insideWalls, foes, fights] : {Case{true, 5, true}, Case{false, 3, true}, Case{false, 4, false}}) {
    SCOPED_TRACE(Format("{0} foes, {1} the walls", foes, insideWalls ? "inside" : "outside"));
    LittleWorld world;
    Dominion& realm = *Managers::Inst()->dominion;
    realm.border = {.left = -20.f, .right = insideWalls ? 20.f : -5.f};
    const Ref<WarriorPeasant> warrior = world.Spawn<WarriorPeasant>("Prefabs/Characters/WarriorPeasant", 0.f);
    RunFrames(2);
    for (int i = 0; i < foes; ++i) {
      Spawn(standingFoe)->setPosition({warrior->x() + 3.2f, warrior->y() + 0.6f, 0.f});
    }
    const Ref<Animator> look = warrior->GetComponent<Animator>();
    const bool stands = RunUntil([&] { return look->GetBool(Animator::StringToHash("Attacking")); }, 1.5f);
    EXPECT_EQ(stands, fights);
  }
}

}  // namespace
