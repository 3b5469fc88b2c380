/*
 * Exercises held items, portals, the spectral archer and the monarch's disguise on small objects
 * spawned from YAML or in a LittleWorld, without launching the game. The tests drive a component
 * directly, by triggering an item or calling a portal's trigger handler, then let frames or
 * seconds run and compare timings, positions or visibility. Frames are run after spawning and
 * before acting, and time-based expectations count from the moment of triggering.
 */
#include "common/units/mover.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "monarch/steeds/steed.h"
#include "net/crpc_header.h"
#include "net/network_postbox.h"
#include "powers/items/heimdal_portal.h"
#include "powers/items/item_of_power.h"
#include "powers/items/thor_item.h"
#include "powers/monarch_disguise.h"
#include "powers/spectres/warrior_ghost.h"
#include "soldiers/archer.h"
#include "support/testing.h"
#include "units/damageable.h"
#include "units/little_world.h"
#include "units/projectiles/arrow.h"

namespace {

/// An item whose use lasts a while, as Loki's staff does.
class LastingItem : public ItemOfPower {
 public:
  void TriggerItemAbility() override {
    ItemOfPower::TriggerItemAbility();
    // The effect's length goes to StartCooldown as a delay in front of the cooldown, so an effect
    // of 3 seconds and a cooldown of 4 keep the item from being used again for 7 seconds in all.
    StartCooldown(effectSeconds);
  }
  float effectSeconds = 0.f;
};

}  // namespace

REFLECT(LastingItem, ItemOfPower) { FIELD(effectSeconds); }

namespace {

TEST(ItemOfPower, CancelsOnlyWhileItsEffectLastsAndCoolsDownAfterwards) {
  const Ref<LastingItem> item =
      Spawn("components: {SpriteRenderer: {}, SpriteRendererFX: {}, LastingItem: {_itemCooldown: 4, effectSeconds: 3}}")
          ->GetComponent<LastingItem>();
  EXPECT_FALSE(item->CanCancel());
  RunFrames();
  ASSERT_TRUE(item->CanActivate());

  item->TriggerItemAbility();
  EXPECT_FALSE(item->CanActivate());
  EXPECT_TRUE(item->CanCancel());
  // Seven seconds lie ahead here, 3 of effect and 4 of cooldown, but the reported remainder is
  // capped at 4.
  EXPECT_FLOAT_EQ(item->CooldownRemaining(), 4.f);  // never more than the cooldown itself

  // At 3.2 seconds the effect has been over for 0.2, so cancelling is no longer possible and 7 -
  // 3.2 = 3.8 seconds of cooldown remain.
  RunSeconds(3.2f);
  EXPECT_FALSE(item->CanCancel());
  EXPECT_NEAR(item->CooldownRemaining(), 3.8f, 0.05f);
  EXPECT_FALSE(item->CanActivate());
  // This brings the total to 7.2 seconds, just past the 7 that effect and cooldown take together.
  RunSeconds(4.f);
  EXPECT_TRUE(item->CanActivate());
  EXPECT_FLOAT_EQ(item->CooldownRemaining(), 0.f);
}

TEST(ThorItem, WithoutStrikesStillStartsItsCooldownAfterTheFirstDelay) {
  const Ref<ThorItem> hammer =
      Spawn(
          "components: {SpriteRenderer: {}, SpriteRendererFX: {}, "
          "ThorItem: {_itemCooldown: 5, _numberOfLightningStrikes: 0, _delayBeforeStrikes: 0.5}}")
          ->GetComponent<ThorItem>();
  int started = 0;
  // Counting the event, instead of only reading CanActivate, separates the two moments: the hammer
  // is refused from the firing on, but the cooldown is announced only after the delay of 0.5
  // seconds.
  hammer->OnCooldownStarted.Subscribe(hammer, [&] { ++started; });
  RunFrames();

  hammer->TriggerItemAbility();
  EXPECT_FALSE(hammer->CanActivate());
  RunSeconds(0.4f);
  EXPECT_EQ(started, 0);
  // 0.6 seconds after the firing the delay is over. The cooldown of 5 is measured from the firing,
  // so 5 - 0.6 = 4.4 seconds remain, where counting from the end of the delay would give 4.9.
  RunSeconds(0.2f);
  EXPECT_EQ(started, 1);
  // Counted from the firing, not from the end of the strikes.
  EXPECT_NEAR(hammer->CooldownRemaining(), 4.4f, 0.05f);
  EXPECT_FALSE(hammer->CanCancel());
}

// ---- Heimdal's portals

struct PortalPair {
  Ref<HeimdalPortal> near, far;
};

// Places the two portals but gives neither a partner: the tests call setOtherPortal themselves, so
// they can look at a portal that stands alone or link just one direction.
PortalPair SpawnLinkedPortals(float nearX, float farX) {
  const auto make = [](float x) {
    const Ref<SceneObject> portal = Spawn(
        "components: {BoxCollider: {isTrigger: true, size: [0.5, 1.4]}, Animator: {controller: "
        "Animators/Powers/HeimdalPortal}, HeimdalPortal: {_canTeleportPlayer: true, _canTeleportWildlife: true}}");
    portal->setX(x);
    return portal->GetComponent<HeimdalPortal>();
  };
  PortalPair pair{make(nearX), make(farX)};
  return pair;
}

Ref<Mover> SpawnWalkerHeadingFor(float x, float goalX, std::string_view tag = "Untagged") {
  const Ref<SceneObject> unit =
      Spawn("{tag: " + std::string(tag) + ", extends: Prefabs/Base/Walker, components: {Mover: {}}}");
  unit->setX(x);
  const Ref<Mover> mover = unit->GetComponent<Mover>();
  // The goal is what a portal weighs against its partner's place, so goalX decides whether a
  // crossing helps the unit.
  mover->SetGoalNoSkein(goalX, 1.f);
  return mover;
}

TEST(HeimdalPortal, TakesAUnitAcrossOnlyWhenThatBringsItNearerItsGoal) {
  const PortalPair portals = SpawnLinkedPortals(0.f, 10.f);
  EXPECT_FALSE(portals.near->GetComponent<Collider>()->enabled());  // alone, a portal leads nowhere
  portals.near->setOtherPortal(portals.far);
  portals.far->setOtherPortal(portals.near);
  EXPECT_TRUE(portals.near->GetComponent<Collider>()->enabled());
  RunFrames();

  // All three start beside the near portal at 0. For a goal at 20, coming out at 10 cuts the way
  // from 19.8 to 10; for a goal at -20 it would lengthen it from about 20 to 30.
  const Ref<Mover> onward = SpawnWalkerHeadingFor(0.2f, 20.f);
  const Ref<Mover> homeward = SpawnWalkerHeadingFor(0.2f, -20.f);
  const Ref<Mover> resting = SpawnWalkerHeadingFor(0.2f, 20.f);
  // This unit has the same helpful goal as the first, so only its lack of movement can keep it
  // from being taken.
  resting->SetSpeed(0.f);
  RunFrames();  // under way
  // The homeward unit has already walked a little by now, so its place is read just before the
  // trigger calls and not assumed to be 0.2.
  const float homewardX = homeward->x();
  for (const Ref<Mover>& unit : {onward, homeward, resting}) {
    portals.near->OnTriggerEnter(unit->GetComponent<Collider>());
  }
  EXPECT_FLOAT_EQ(onward->x(), 10.f);
  EXPECT_FLOAT_EQ(homeward->x(), homewardX);
  EXPECT_FLOAT_EQ(resting->x(), 0.2f);
}

TEST(HeimdalPortal, NeverTakesAGhostNorLeadsAnywhereOnceItsPartnerIsGone) {
  const PortalPair portals = SpawnLinkedPortals(0.f, 10.f);
  // One direction is enough, since the trigger is only ever called on the near portal.
  portals.near->setOtherPortal(portals.far);
  RunFrames();
  const Ref<Mover> ghost = SpawnWalkerHeadingFor(0.2f, 20.f, "Ghost");
  RunFrames();
  portals.near->OnTriggerEnter(ghost->GetComponent<Collider>());
  // The bound tells a few steps of walking from 0.2 apart from a crossing, which would end at 10.
  EXPECT_LT(ghost->x(), 1.f);

  Destroy(portals.far->object());
  RunFrames();
  const Ref<Mover> walker = SpawnWalkerHeadingFor(0.2f, 20.f);
  RunFrames();
  portals.near->OnTriggerEnter(walker->GetComponent<Collider>());
  EXPECT_LT(walker->x(), 1.f);
}

/// Hands the unit's own table the record of one of its components, as a joining peer receives it, and answers
/// whether that component found it.
template <class T>
bool TakesItsRecord(const Ref<SceneObject>& unit, const IRPCData& record) {
  const Ref<T> component = unit->GetComponent<T>();
  // A table that is registered and still current is used again; otherwise the unit is registered
  // now, since the record can only be handed over through a header.
  const CRPCHeaderRef header = component->parentHeaderRef && component->parentHeaderRef->isCurrent()
                                   ? component->parentHeaderRef
                                   : NetworkPostbox::RegisterObject(unit, CRPCType::Dynamic);
  if (!header) {
    ADD_FAILURE() << unit->name() << " has no table";
    return false;
  }
  // The capture has to begin before the catch-up, because a record that finds no component is
  // recognised by what is logged: either a line naming its component type or one saying that
  // something was dropped.
  LogCapture log;
  header->CatchupCRPC({record});
  return !log.Contains(Format("component type '{0}'", record.typeName)) && !log.Contains("Dropped");
}

// A joining peer is told of a spectral archer as of a realm archer, and its copy there still takes the record, as a
// realm archer takes his.
TEST(WarriorGhost, ItsCatchUpGoesOutAsAnArchersAndReachesItsCopy) {
  LittleWorld world;
  const Ref<SceneObject> ghost = world.Spawn("Prefabs/Powers/WarriorGhost", 0.f);
  const Ref<SceneObject> archer = world.Spawn("Prefabs/Characters/Archer", 2.f);
  ASSERT_TRUE(ghost && ghost->GetComponent<WarriorGhost>());
  ASSERT_TRUE(archer && archer->GetComponent<Archer>());
  RunFrames();
  const IRPCData record = ghost->GetComponent<WarriorGhost>()->GatherCatchupData();
  EXPECT_EQ(record.typeName, "Archer");
  EXPECT_TRUE(TakesItsRecord<WarriorGhost>(ghost, record));
  EXPECT_TRUE(TakesItsRecord<Archer>(archer, archer->GetComponent<Archer>()->GatherCatchupData()));
}

// A target that dies while the archer aims is not shot at, even when its health has also been switched off.
TEST(WarriorGhost, LoosesNoArrowAtATargetThatDiedWhileHeAimed) {
  // One attempt with 3 seconds of preparation makes the aim long enough for the target to die in
  // the middle of it.
  Content::Define("Tests/SlowWarriorGhost", R"(
extends: Prefabs/Powers/WarriorGhost
components: {WarriorGhost: {_minAttempts: 1, _maxAttempts: 1, _shootPrepTime: 3}}
)");
  LittleWorld world;
  world.Spawn("Tests/SlowWarriorGhost", 0.f);
  const Ref<Damageable> health = Spawn(R"(
name: Target
layer: Enemies
position: [5, 0.5, 0]
components:
  BoxCollider: {size: [0.5, 1]}
  Damageable: {useHitPoints: true, initialHitPoints: 5, damagedBy: [Arrow]}
)")
                                     ->GetComponent<Damageable>();
  RunSeconds(1.5f);           // he has chosen it and is drawing
  health->setEnabled(false);  // which restores it, so it dies afterwards
  health->isDead = true;
  bool loosed = false;
  // 1.5 seconds have passed already, so these 2.5 reach about 4 and take in the end of the 3
  // second aim. Looking every 0.05 seconds catches an arrow that is gone again before the wait is
  // over.
  for (float waited = 0.f; waited < 2.5f; waited += 0.05f) {
    RunSeconds(0.05f);
    loosed = loosed || !Scenes::FindComponents<Arrow>().empty();
  }
  EXPECT_FALSE(loosed);
}

// A monarch who comes back from another shape looks as he did before: what was hidden on his steed then stays hidden.
TEST(MonarchDisguise, ShowsAgainOnlyWhatItHid) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  ASSERT_TRUE(monarch && monarch->steed());
  RunFrames();
  const std::vector<Ref<Renderer>> parts = monarch->steed()->GetComponentsInChildren<Renderer>(true);
  ASSERT_GE(parts.size(), 2u);
  // Hiding one part beforehand is the point of the test: a disguise that simply switched
  // everything on again would show this part too. At least two parts are needed so that another
  // can stay visible.
  parts[1]->setEnabled(false);
  std::vector<bool> shown;
  for (const Ref<Renderer>& part : parts) shown.push_back(part->enabled());

  MonarchDisguise disguise;
  disguise.PutOn(monarch, nullptr, false);
  for (const Ref<Renderer>& part : parts) EXPECT_FALSE(part->enabled());
  disguise.TakeOff();
  for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->enabled(), shown[i]) << parts[i]->object()->name();
}

}  // namespace
