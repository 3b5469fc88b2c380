#include "buildings/construction/workable_building.h"
#include "common/scene/pool.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "net/crpc_data.h"
#include "net/network_postbox.h"
#include "realm/dominion.h"
#include "saves/persistent.h"
#include "soldiers/archer.h"
#include "soldiers/guard_slot.h"
#include "soldiers/npc_shield_user.h"
#include "units/damage_source.h"
#include "units/damageable.h"
#include "units/little_world.h"
#include "units/projectiles/arrow.h"
#include "units/wallet/wallet.h"

// An archer's posts as the peer and the save see them, and the pay button of a monarch who drives him.

namespace {

Ref<SceneObject> BuiltTower(LittleWorld& world, float x) {
  const Ref<SceneObject> tower = world.Spawn("Prefabs/Buildings and Interactive/Tower1", x);
  RunFrames(2);
  tower->GetComponentInChildren<WorkableBuilding>(true)->CompleteConstruction();
  RunFrames(2);
  return tower;
}

Ref<GuardSlot> SlotOf(Ref<SceneObject> tower) {
  const Ref<GuardSlot> slot = tower->GetComponentInChildren<GuardSlot>();
  EXPECT_TRUE(slot) << tower->name();
  return slot;
}

// An archer spawned beside the slot and seated in it.
Ref<Archer> SeatedArcher(LittleWorld& world, Ref<GuardSlot> slot) {
  const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer", slot->x() - 1.f);
  RunFrames(2);
  archer->SetGuardSlot(slot);
  archer->EnterGuardSlot(slot);
  return archer;
}

TEST(ArcherPosts, TheCatchUpNamesTheSlotThatHeIsStillWalkingTo) {
  LittleWorld world;
  const Ref<SceneObject> tower = BuiltTower(world, 12.f);
  NetworkPostbox::RegisterObject(tower, CRPCType::Dynamic);
  const Ref<GuardSlot> slot = SlotOf(tower);
  ASSERT_TRUE(slot->GetGuardSlotNetInfo()) << "the tower is on the network";
  const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer", -6.f);
  RunFrames(2);
  archer->SetGuardSlot(slot);
  ASSERT_FALSE(archer->inGuardSlot());

  const Bytes record = archer->GatherCatchupData().data;
  ASSERT_EQ(record.size(), 12u);  // look, slot, kind, net id, index, boat, mode
  EXPECT_EQ(record[1], 1) << "he has a slot";
  EXPECT_EQ(record[10], 0) << "and so is not written as on the boat";
}

// Seating on the peer holds the slot and stops the body; the order to be a hunter again undoes both.
TEST(ArcherPosts, LeavingHisPostOnThePeerFreesTheSlotAndTheBody) {
  LittleWorld world;
  const Ref<GuardSlot> slot = SlotOf(BuiltTower(world, 12.f));
  const Ref<Archer> archer = SeatedArcher(world, slot);
  archer->GetComponent<Rigidbody>()->setSimulated(false);
  ASSERT_EQ(slot->archer, archer);

  archer->OnRemoteSpawn();  // the same order as a guard state of false
  EXPECT_FALSE(slot->archer);
  EXPECT_FALSE(archer->guardSlot());
  EXPECT_TRUE(archer->GetComponent<Rigidbody>()->simulated());
  EXPECT_EQ(archer->GetComponent<Animator>()->controller(), archer->hunterAnimator);
}

// He may hold a slot from before his record is applied (the boat takes any archer it can as he is spawned).
TEST(ArcherPosts, ALoadedArcherLeavesTheSlotHeHeldForTheOneOfHisRecord) {
  LittleWorld world;
  const Ref<SceneObject> saved = BuiltTower(world, 12.f);
  const Ref<GuardSlot> held = SlotOf(BuiltTower(world, -12.f));
  const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer", 0.f);
  RunFrames(2);
  archer->SetGuardSlot(held);

  archer->ApplyData(ArcherData{.tower = saved->GetComponent<Persistent>()});
  EXPECT_FALSE(held->archer) << "the other slot is free again";
  EXPECT_EQ(archer->guardSlot(), SlotOf(saved));
  EXPECT_TRUE(archer->inGuardSlot());
}

// Seated, he is out of the trolls' reach and grabs no coins; his next life out of the pool is an archer on foot again.
TEST(ArcherPosts, DespawnedFromHisSeatHeComesBackOnFoot) {
  LittleWorld world;
  const Ref<GuardSlot> slot = SlotOf(BuiltTower(world, 12.f));
  const Ref<Archer> archer = SeatedArcher(world, slot);
  ASSERT_TRUE(archer->GetComponent<Rigidbody>()->isKinematic());
  Pool::Despawn(archer->object());
  RunFrames(2);

  const Ref<Archer> again = world.Spawn<Archer>("Prefabs/Characters/Archer", -6.f);
  ASSERT_EQ(again, archer) << "the pool gives the same archer back";
  RunFrames(2);
  EXPECT_FALSE(again->inGuardSlot());
  EXPECT_FALSE(again->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(again->GetComponent<Damageable>()->IsDamagedBy(DamageSource::Troll));
  EXPECT_TRUE(again->GetComponent<Wallet>()->canGrabCoins);
}

// A tower that the border has moved away from is not manned by day: its archer comes down.
TEST(ArcherPosts, ByDayAPostThatTheBorderLeftBehindSendsItsArcherOut) {
  LittleWorld world;
  const Ref<GuardSlot> slot = SlotOf(BuiltTower(world, 12.f));
  const Ref<Archer> archer = SeatedArcher(world, slot);
  Dominion& realm = *Managers::Inst()->dominion;
  ASSERT_TRUE(realm.isSafe());
  realm.border = {-40.f, 40.f};
  ASSERT_FALSE(slot->isValidGuardSlot()) << "deeper inside than the realm mans";

  realm.DistributeTowerArchers();
  EXPECT_FALSE(slot->archer);
  EXPECT_FALSE(archer->guardSlot());
  EXPECT_FALSE(archer->inGuardSlot());
  EXPECT_FALSE(archer->GetComponent<Rigidbody>()->isKinematic());
}

// The oil-fire tower draws its own archer; the real one is hidden only once he is up there.
TEST(ArcherPosts, OnHisWayToAPostWithAFigureHeStaysInSight) {
  LittleWorld world;
  const Ref<GuardSlot> slot = SlotOf(world.Spawn("Prefabs/Buildings and Interactive/OilFireTower", 12.f));
  ASSERT_TRUE(slot->overrideGuardSlotUnit);
  const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer", 0.f);
  RunFrames(2);
  archer->SetGuardSlot(slot);
  slot->object()->SetActive(false);
  slot->object()->SetActive(true);
  EXPECT_TRUE(archer->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_FALSE(archer->harmless);

  archer->EnterGuardSlot(slot);
  EXPECT_FALSE(archer->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_TRUE(archer->harmless);
}

// The boat may take an archer as he is spawned; the load then seats him in the tower of his record at once.
TEST(ArcherPosts, GivenAnotherPostOnHisWayHeHoldsOnlyThatOne) {
  LittleWorld world;
  const Ref<SceneObject> tower = BuiltTower(world, -12.f);
  const Ref<GuardSlot> first = SlotOf(BuiltTower(world, 12.f));
  const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer", 0.f);
  RunFrames(2);
  archer->SetGuardSlot(first);
  RunSeconds(0.5f);
  ASSERT_GT(archer->x(), 0.f) << "on his way";

  archer->ApplyData(ArcherData{.tower = tower->GetComponent<Persistent>()});
  RunSeconds(8.f);
  EXPECT_FALSE(first->archer);
  EXPECT_EQ(archer->guardSlot(), SlotOf(tower));
  EXPECT_TRUE(archer->inGuardSlot());
}

/// Presses the pay button for `seconds`, a frame at a time, and lets it go.
void Tap(Ref<Archer> archer, float seconds) {
  archer->UpdatePayState(true, true, false);
  RunFrames(1);
  for (const float until = Time::time() + seconds; Time::time() < until; RunFrames(1)) {
    archer->UpdatePayState(true, false, false);
  }
  archer->UpdatePayState(false, false, false);
  RunFrames(1);
}

bool CarriesSpear(Ref<Archer> archer) {
  return archer->GetComponent<Animator>()->GetBool(Animator::StringToHash("UseSpear"));
}

TEST(ArcherPosts, ShortPressesDoNotAddUpToAChangeOfWeapons) {
  LittleWorld world;
  const Ref<Archer> archer = Spawn(R"(
extends: Prefabs/Characters/Archer_frostreach
components: {Archer: {_switchWeaponsButtonDuration: 1}}
)")
                                 ->GetComponent<Archer>();
  RunFrames(2);
  for (int tap = 1; tap <= 4; ++tap) {
    Tap(archer, 0.4f);
    EXPECT_FALSE(CarriesSpear(archer)) << "after tap " << tap;
  }
  Tap(archer, 1.1f);
  EXPECT_TRUE(CarriesSpear(archer)) << "a long press does";
}

TEST(ArcherPosts, APressOfTheLastMonarchIsNoShotForTheNext) {
  LittleWorld world;
  const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer", 0.f);
  RunFrames(2);
  archer->UpdatePayState(true, true, false);
  archer->ReleaseControl();
  archer->UpdatePayState(false, false, false);
  RunSeconds(1.f);
  EXPECT_EQ(LittleWorld::Count<Arrow>(), 0);
}

// A weapon that he does not have, from a file or from the host's catch-up, is not taken: the file's is passed over and
// the catch-up is dropped whole.
TEST(ArcherPosts, AWeaponThatHeDoesNotHaveIsNotTakenFromAFileOrTheCatchUp) {
  LittleWorld world;
  const Ref<Archer> host = world.Spawn<Archer>("Prefabs/Characters/Archer_frostreach", -4.f);
  const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer_frostreach", 4.f);
  RunFrames(2);
  ASSERT_TRUE(archer->GetComponent<NpcShieldUser>()) << "only a shield's bearer changes weapons";
  const Ref<AnimatorController> look = archer->GetComponent<Animator>()->controller();
  Bytes record = host->GatherCatchupData().data;
  ASSERT_EQ(record.size(), 12u);
  record[0] = !record[0];  // the other look, which would show if the record were taken

  for (const int mode : {-1, 3, 255}) {
    SCOPED_TRACE(mode);
    archer->ApplyData(ArcherData{.desiredAttackMode = mode});
    EXPECT_EQ(archer->RetrieveData().As<ArcherData>().desiredAttackMode, 0) << "from a file";

    if (mode < 0) continue;
    record[11] = static_cast<uint8_t>(mode);
    const LogCapture log(LogCapture::ExpectFaults);
    archer->ApplyCatchupData(record);
    EXPECT_TRUE(log.Contains("There is no attack mode"));
    EXPECT_EQ(archer->GetComponent<Animator>()->controller(), look) << "from the catch-up";
  }
}

}  // namespace
