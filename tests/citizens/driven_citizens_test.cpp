#include "buildings/construction/workable_building.h"
#include "buildings/farms/farmland.h"
#include "citizens/baker.h"
#include "citizens/beggar.h"
#include "citizens/farmer.h"
#include "citizens/peasant.h"
#include "common/scene/pool.h"
#include "economy/shops/payable_shop.h"
#include "enemies/units/troll.h"
#include "engine/animation/animator.h"
#include "realm/holder.h"
#include "units/little_world.h"

namespace {

/// Stands in for the monarch's power that drives a citizen, and remembers what it was told.
class RecordingController : public Component, public IUnitController {
 public:
  void SetCurrentTargetUnit(Ref<SceneObject>) override {}
  void ReleaseControl() override { ++releases; }
  void ReplaceControlledUnit(Ref<SceneObject> unit) override { controlled = unit; }

  int releases = 0;
  Ref<SceneObject> controlled;
};

}  // namespace

REFLECT(RecordingController, Component) {}

namespace {

Ref<RecordingController> MakeController() { return Spawn("{}")->AddComponent<RecordingController>(); }

// Holding pay by the bakery sends a driven vagrant to its loaf, and the monarch drives the peasant it becomes.
TEST(DrivenVagrant, HoldingPayByTheBakeryItEatsTheLoafAndStaysDriven) {
  LittleWorld world;
  const Ref<SceneObject> bakery = world.Spawn("Prefabs/Buildings and Interactive/TowerBaker", 0.f);
  const Ref<Beggar> vagrant = world.Spawn<Beggar>("Prefabs/Characters/Beggar", 6.f);
  const Ref<RecordingController> controller = MakeController();
  RunSeconds(0.5f);
  bakery->GetComponent<PayableShop>()->Pay();
  vagrant->AssumeControl(0, controller);

  const bool becamePeasant = RunUntil(
      [&] {
        if (vagrant->activeInHierarchy()) vagrant->UpdatePayState(true, false, false);
        return LittleWorld::Count<Peasant>() > 0;
      },
      30.f);
  ASSERT_TRUE(becamePeasant) << "it reaches the loaf and eats";
  EXPECT_EQ(controller->controlled, LittleWorld::Find<Peasant>()->object());
}

// A vagrant that its monarch leads away from the bakery is waited for no longer: the baker calls another for the loaf.
TEST(DrivenVagrant, LedAwayFromTheBakeryItsLoafGoesToAnother) {
  LittleWorld world;
  const Ref<SceneObject> bakery = world.Spawn("Prefabs/Buildings and Interactive/TowerBaker", 0.f);
  const Ref<Beggar> called = world.Spawn<Beggar>("Prefabs/Characters/Beggar", 10.f);
  const Ref<Beggar> other = world.Spawn<Beggar>("Prefabs/Characters/Beggar", 20.f);
  RunSeconds(0.5f);
  bakery->GetComponent<PayableShop>()->Pay();
  ASSERT_TRUE(RunUntil([&] { return called->hasFoundBaker(); }, 25.f)) << "the nearer one is called first";
  ASSERT_FALSE(other->hasFoundBaker()) << "one loaf, one vagrant";

  called->AssumeControl(0, MakeController());
  called->UpdatePayState(false, false, false);
  EXPECT_FALSE(called->hasFoundBaker());
  EXPECT_TRUE(RunUntil([&] { return other->hasFoundBaker(); }, 25.f)) << "the loaf is offered again";
}

// A troll that comes near while a vagrant eats does not spoil the meal: it still becomes a peasant.
TEST(DrivenVagrant, AnEnemyNearTheMealDoesNotSpoilIt) {
  LittleWorld world;
  const Ref<SceneObject> bakery = world.Spawn("Prefabs/Buildings and Interactive/TowerBaker", 0.f);
  const Ref<Beggar> vagrant = world.Spawn<Beggar>("Prefabs/Characters/Beggar", 10.f);
  RunSeconds(0.5f);
  bakery->GetComponent<PayableShop>()->Pay();
  ASSERT_TRUE(RunUntil([&] { return vagrant->isEating(); }, 60.f));
  const Ref<Troll> troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", vagrant->x() + 2.f);
  troll->setEnabled(false);  // it stands where it is
  EXPECT_TRUE(RunUntil([] { return LittleWorld::Count<Peasant>() > 0; }, 10.f));
}

// A vagrant crouching from a troll stands up when a monarch takes it over.
TEST(DrivenVagrant, TakenOverItStandsUpFromItsCrouch) {
  LittleWorld world;
  const Ref<Beggar> vagrant = world.Spawn<Beggar>("Prefabs/Characters/Beggar", 0.f);
  const Ref<Troll> troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", 2.f);
  troll->setEnabled(false);
  const Ref<Animator> animator = vagrant->GetComponent<Animator>();
  const AnimationId crouching("Stunned");
  ASSERT_TRUE(RunUntil([&] { return animator->GetBool(crouching); }, 5.f));

  vagrant->AssumeControl(0, MakeController());
  troll->setX(30.f);  // and goes
  RunSeconds(2.f);
  EXPECT_FALSE(animator->GetBool(crouching));
}

// A farmer whom the monarch makes farm is knocked out of play: the monarch gets his own shape back.
TEST(DrivenFarmer, DespawnedWhileFarmingForTheMonarchHeHandsControlBack) {
  LittleWorld world;
  Managers::Inst()->holder->farmlandPrefab =
      Content::Load<SceneObject>("Prefabs/Buildings and Interactive/Farmland")->GetComponent<Farmland>();
  const Ref<SceneObject> house = world.Spawn("Prefabs/Buildings and Interactive/Farm2", 10.f);
  house->GetComponent<WorkableBuilding>()->ApplyData(WorkableBuildingData{100.f});
  world.SpawnMonarch(-5.f);
  const Ref<Farmer> farmer = world.Spawn<Farmer>("Prefabs/Characters/Farmer", 8.f);
  const Ref<RecordingController> controller = MakeController();
  RunSeconds(0.5f);
  farmer->AssumeControl(0, controller);
  farmer->UpdatePayState(true, true, false);
  for (int frame = 0; frame < 90; ++frame) {
    farmer->UpdatePayState(true, false, false);
    RunFrames();
  }
  const bool farms = farmer->state() == Farmer::State::Farming;
  ASSERT_TRUE(farms) << "a long press sets him farming";

  Pool::Despawn(farmer->object());
  EXPECT_EQ(controller->releases, 1);
}

}  // namespace
