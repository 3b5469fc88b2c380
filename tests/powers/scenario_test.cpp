/*
 * Plays the powers in the launched game, mostly through the ability button, so that input,
 * monarch, item, cooldown and world act together. The RulerPower fixture launches a Scenario and
 * offers ways to hold an item, borrow a shape or become a guest ruler; each test then taps UpArrow
 * and waits for a visible result. Waits are bounded in game time, so a power that never acts fails
 * its test without hanging it. Units that would wander are pinned in place where the outcome
 * depends on distance.
 */
#include <optional>

#include "citizens/worker.h"
#include "common/units/mover.h"
#include "enemies/units/troll.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "monarch/rider.h"
#include "monarch/steeds/steed.h"
#include "powers/abilities/clone_ruler_ability_behaviour.h"
#include "powers/abilities/item_based_ruler_ability.h"
#include "powers/abilities/kageru_ruler_ability.h"
#include "powers/abilities/osric_ruler_ability.h"
#include "powers/abilities/varkon_ruler_ability.h"
#include "powers/abilities/ysolde_ruler_ability.h"
#include "powers/items/heimdal_portal.h"
#include "powers/items/item_of_power.h"
#include "powers/items/loki_staff.h"
#include "powers/puzzles/heimdall_puzzle.h"
#include "powers/puzzles/hel_puzzle.h"
#include "powers/puzzles/thor_puzzle.h"
#include "powers/spectres/warrior_ghost.h"
#include "powers/spectres/warrior_ghost_leader.h"
#include "powers/unlock_new_ruler_statue.h"
#include "presentation/blend/blender.h"
#include "presentation/light/fire.h"
#include "presentation/weather/lightning_strike.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "soldiers/archer.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"
#include "units/damageable.h"

namespace {

/// The game on its first island, for its monarch's powers.
class RulerPower : public testing::Test {
 protected:
  void SetUp() override { ROAD_REQUIRES_LAUNCH(road, game); }

  /// The monarch's power once he holds the item, or none when he holds nothing.
  Ref<ItemBasedRulerAbility> Equip(ItemType item) {
    // An empty result stands for no monarch, no item ability on him, or an ability without a
    // current item, so callers check one thing only. The half second lets the new item settle
    // before the ability is looked up.
    const Ref<Player> monarch = game->monarch();
    if (!monarch) return nullptr;
    monarch->setEquippedItemOfPower(item);
    game->Run(0.5f);
    const Ref<ItemBasedRulerAbility> ability = monarch->GetComponentInChildren<ItemBasedRulerAbility>();
    return ability && ability->CurrentItem() ? ability : nullptr;
  }

  /// Presses the button once the power can be used again.
  [[nodiscard]] bool UsePower(const Ref<ItemBasedRulerAbility>& ability) {
    // Success is read from CanActivate turning false after the tap, not from the cooldown. That
    // matters for the horn, which is briefly unusable after placing a portal while IsReady stays
    // true. Without the first wait, a tap made too early would be lost and look like a broken
    // power.
    if (!game->RunUntil([&] { return ability->CanActivate(); }, 5.f)) return false;
    game->Tap(KeyCode::UpArrow);
    return game->RunUntil([&] { return !ability->CanActivate(); }, 2.f);
  }

  /// The shape that Loki's staff lends the monarch from the unit of `unitTemplate` set down beside him; none when the
  /// staff lends none.
  Ref<SceneObject> BorrowShape(std::string_view unitTemplate, Ref<LokiStaff>& staff) {
    const Ref<ItemBasedRulerAbility> ability = Equip(ItemType::LokiItem);
    if (!ability) return nullptr;
    // The staff is handed out before the change is tried, so the caller can follow it after the
    // shape has ended. An empty shape is the only sign of failure, and the staff may be set even
    // then.
    staff = ability->CurrentItem().As<LokiStaff>();
    // The unit stands half a step from the monarch and the game runs on for 1.5 seconds, so that
    // the staff has it at hand when the button is pressed.
    game->Spawn(unitTemplate, game->monarch()->x() + 0.5f);
    game->Run(1.5f);
    if (!UsePower(ability) || !game->RunUntil([&] { return game->monarch()->IsTransformed(); }, 3.f)) return nullptr;
    return staff->CurrentUnit;
  }

  /// The monarch as a guest ruler, with his power.
  template <class Power>
  Ref<Power> Become(RulerModel model) {
    const Ref<Player> monarch = game->monarch();
    if (!monarch) return nullptr;
    // The ability belongs to the ruler's figure, so it is looked up only after the new model has
    // had half a second to take effect. The result is empty if that figure has no power of the
    // requested type.
    monarch->setModel(model);
    game->Run(0.5f);
    return monarch->GetComponentInChildren<Power>();
  }

  // The declaration order matters: members are initialised from top to bottom, and the launch
  // below takes the road. They are destroyed the other way round, so the game goes first and the
  // road outlives it.
  Road road;
  std::optional<Scenario> game = Launch(road);
};

TEST_F(RulerPower, TheAbilityButtonFiresTheHeldItemButNeverOnTheBoat) {
  const Ref<Player> monarch = game->monarch();
  ASSERT_TRUE(monarch);
  monarch->setEquippedItemOfPower(ItemType::ThorItem);
  const Ref<ItemBasedRulerAbility> ability = monarch->GetComponentInChildren<ItemBasedRulerAbility>();
  ASSERT_TRUE(ability);
  const Ref<ItemOfPower> hammer = ability->CurrentItem();
  ASSERT_TRUE(hammer);
  EXPECT_EQ(hammer->itemType, ItemType::ThorItem);
  game->Run(0.5f);

  // The same tap is made twice, first aboard and then ashore. Since it works the second time, the
  // first can only have failed because of the boat, and not because the item or the key was not
  // ready.
  monarch->isOnBoat = true;
  game->Tap(KeyCode::UpArrow);
  game->Run(2.f);
  EXPECT_TRUE(hammer->CanActivate());

  monarch->isOnBoat = false;
  game->Tap(KeyCode::UpArrow);
  // The hammer becomes unusable at the press, while its bolts come after a delay, so the two are
  // waited for one after the other.
  ASSERT_TRUE(game->RunUntil([&] { return !hammer->CanActivate(); }, 3.f));
  ASSERT_TRUE(game->RunUntil([&] { return !Scenes::FindComponents<LightningStrike>().empty(); }, 3.f));
  game->Show("hammer");
  ROAD_ENDS(road);
}

TEST_F(RulerPower, TheHammersBoltsFallOnTheNearestEnemyInReach) {
  const Ref<ItemBasedRulerAbility> ability = Equip(ItemType::ThorItem);
  ASSERT_TRUE(ability);
  // The trolls stand on opposite sides, 2 and 12 units away, so the bolts have a clear nearest
  // choice.
  const Ref<Troll> near = game->Spawn("Prefabs/Enemies/Troll", game->monarch()->x() - 2.f)->GetComponent<Troll>();
  game->Spawn("Prefabs/Enemies/Troll", game->monarch()->x() + 12.f);
  const Vector3 held = near->position();
  // Putting the troll back each frame keeps it 2 units away; left to walk, it could reach the
  // monarch or move off before the bolts fall.
  game->OnFrame.Subscribe(near, [&] { near->setPosition(held); });

  ASSERT_TRUE(UsePower(ability));
  ASSERT_TRUE(game->RunUntil([&] { return !Scenes::FindComponents<LightningStrike>().empty(); }, 3.f));
  for (const Ref<LightningStrike>& strike : Scenes::FindComponents<LightningStrike>()) {
    EXPECT_EQ(strike->StrikeEnemy, near);
    EXPECT_EQ(strike->AttackDamage, 1);
  }
  ROAD_ENDS(road);
}

TEST_F(RulerPower, TwoBlowsOfTheHornOpenTheShortCutAndTheThirdClosesIt) {
  const Ref<ItemBasedRulerAbility> horn = Equip(ItemType::HeimdalItem);
  ASSERT_TRUE(horn);
  const Ref<Player> monarch = game->monarch();
  // The sign of the horizontal scale tells which way the monarch looks, so the distances below
  // work for either side: facing left, the first portal is expected at x - 1.5.
  const float facing = monarch->localScale().x < 0.f ? -1.f : 1.f;

  ASSERT_TRUE(UsePower(horn));
  ASSERT_TRUE(game->RunUntil([] { return Scenes::FindComponents<HeimdalPortal>().size() == 1; }, 2.f));
  EXPECT_NEAR(Scenes::FindComponents<HeimdalPortal>()[0]->x(), monarch->x() + 1.5f * facing, 0.2f);
  // The second portal needs a place of its own. The monarch is moved 8 units on, well clear of the
  // first one.
  game->Teleport(monarch->x() + 8.f * facing);
  ASSERT_TRUE(UsePower(horn));
  ASSERT_TRUE(game->RunUntil([] { return Scenes::FindComponents<HeimdalPortal>().size() == 2; }, 2.f));
  EXPECT_TRUE(horn->IsReady());  // placing starts no cooldown

  // The third blow acts on the pair: both portals go, and only now does the cooldown begin, which
  // is why IsReady turns false here and not after the first two.
  ASSERT_TRUE(UsePower(horn));
  ASSERT_TRUE(game->RunUntil([] { return Scenes::FindComponents<HeimdalPortal>().empty(); }, 3.f));
  EXPECT_FALSE(horn->IsReady());
  ROAD_ENDS(road);
}

TEST_F(RulerPower, LokisStaffLendsTheMonarchAnotherShapeUntilHeCancelsIt) {
  const Ref<ItemBasedRulerAbility> ability = Equip(ItemType::LokiItem);
  ASSERT_TRUE(ability);
  const Ref<LokiStaff> staff = ability->CurrentItem().As<LokiStaff>();
  const Ref<Player> monarch = game->monarch();

  ASSERT_TRUE(UsePower(ability));
  ASSERT_TRUE(game->RunUntil([&] { return monarch->IsTransformed(); }, 3.f));
  ASSERT_TRUE(staff->CurrentUnit);
  // The staff forgets its unit when the change ends, so a reference is kept here to check
  // afterwards that the copy has really left the scene.
  const Ref<SceneObject> copy = staff->CurrentUnit;
  game->Run(1.f);
  // While transformed, the monarch is carried along at exactly the place of the copy.
  EXPECT_FLOAT_EQ(monarch->x(), copy->x());

  monarch->isOnBoat = true;     // a power that cannot be used can still be ended
  game->Tap(KeyCode::UpArrow);  // the button again ends it early
  ASSERT_TRUE(game->RunUntil([&] { return !monarch->IsTransformed(); }, 3.f));
  monarch->isOnBoat = false;
  EXPECT_FALSE(staff->CurrentUnit);
  EXPECT_FALSE(copy->activeInHierarchy());
  EXPECT_FALSE(staff->CanActivate());  // for its cooldown
  ROAD_ENDS(road);
}

// Walking the borrowed shape up to the end of the land gives the monarch back there.
TEST_F(RulerPower, LokisStaffsShapeEndsAtTheEndOfTheLand) {
  Ref<LokiStaff> staff;
  const Ref<SceneObject> copy = BorrowShape("Prefabs/Characters/Worker", staff);
  ASSERT_TRUE(copy && copy->GetComponent<Worker>());
  const Ref<Player> monarch = game->monarch();
  // The edge is set 4 units ahead of the shape, far enough that its mere appearance must not end
  // the change.
  const float end = copy->x() + 4.f;
  game->Spawn("Prefabs/Level/LandsEnd", end);
  game->Run(0.2f);
  EXPECT_TRUE(monarch->IsTransformed()) << "it lasts till the shape gets there";

  game->Steer(+1);
  ASSERT_TRUE(game->RunUntil([&] { return !monarch->IsTransformed(); }, 8.f));
  game->ReleaseKeys();
  EXPECT_FALSE(staff->CurrentUnit);
  // The shape stops about 1.5 units short of the edge, so the monarch should reappear some 2.5
  // units from where the walk began. Coming back at the old place, 4 units from the edge, would
  // miss the tolerance of 0.5.
  EXPECT_NEAR(monarch->x(), end - 1.5f, 0.5f) << "back where the shape met the end of the land";
  ROAD_ENDS(road);
}

// An archer's shape takes the bow: its aim point shows while the monarch drives it and goes when he lets go.
TEST_F(RulerPower, LokisStaffLendsAnArchersShape) {
  Ref<LokiStaff> staff;
  const Ref<SceneObject> shape = BorrowShape("Prefabs/Characters/Archer", staff);
  // The archer is kept in a reference of its own, since its aim point is read again after the
  // staff has let the shape go.
  const Ref<Archer> copy = shape ? shape->GetComponent<Archer>() : nullptr;
  ASSERT_TRUE(copy);
  const Ref<Player> monarch = game->monarch();
  ASSERT_TRUE(copy->pseudoTarget);
  EXPECT_TRUE(copy->pseudoTarget->activeSelf());

  game->Tap(KeyCode::UpArrow);
  ASSERT_TRUE(game->RunUntil([&] { return !monarch->IsTransformed(); }, 3.f));
  EXPECT_FALSE(copy->pseudoTarget->activeSelf());
  ROAD_ENDS(road);
}

// A unit that no pool holds cannot be copied: the monarch who points the staff at it stays himself, not hidden with
// nothing to drive.
TEST_F(RulerPower, LokisStaffPointedAtAUnitOfNoPoolLeavesTheMonarchHimself) {
  const Ref<ItemBasedRulerAbility> ability = Equip(ItemType::LokiItem);
  ASSERT_TRUE(ability);
  const Ref<Player> monarch = game->monarch();
  // The worker is made with the plain Spawn and not with the scenario's, which is what leaves it
  // without a pool. It is then moved beside the monarch, where the staff can find it.
  const Ref<SceneObject> unpooled = Spawn("extends: Prefabs/Characters/Worker");
  unpooled->setPosition(monarch->position() + Vector3(0.5f, 0.f, 0.f));
  game->Run(1.5f);
  const LogCapture log;
  ASSERT_TRUE(UsePower(ability));
  game->Run(2.f);
  // This guards the test against passing for the wrong reason: without the logged line the staff
  // never chose this worker, and an unchanged monarch would prove nothing.
  ASSERT_TRUE(log.Contains("belongs to no pool")) << "the staff did not point at it";
  EXPECT_FALSE(monarch->IsTransformed());
  // Staying visible is not enough. A second of steering must move him more than one unit, which
  // shows that the keys still drive the monarch himself.
  const float from = monarch->x();
  game->Steer(+1);
  game->Run(1.f);
  game->ReleaseKeys();
  EXPECT_GT(monarch->x(), from + 1.f) << "he cannot ride on";
  ROAD_ENDS(road);
}

TEST_F(RulerPower, HelsHeadSummonsABandThatFollowsTheMonarch) {
  const Ref<ItemBasedRulerAbility> ability = Equip(ItemType::HelItem);
  ASSERT_TRUE(ability);
  ASSERT_TRUE(UsePower(ability));
  // The band is three ghosts and one leader, and the leader is the one that knows who summoned
  // them.
  ASSERT_TRUE(game->RunUntil([] { return Scenes::FindComponents<WarriorGhost>().size() == 3; }, 5.f));
  const std::vector<Ref<WarriorGhostLeader>> leaders = Scenes::FindComponents<WarriorGhostLeader>();
  ASSERT_EQ(leaders.size(), 1u);
  EXPECT_EQ(leaders[0]->Summoner, game->monarch());

  const float start = game->monarch()->x();
  game->Steer(1);
  // Six seconds of riding are followed by three of standing still, so the band can catch up. The
  // ride must cover more than 3 units, or a leader that never moved could still pass the distance
  // check.
  game->Run(6.f);
  game->Steer(0);
  game->Run(3.f);
  ASSERT_GT(game->monarch()->x(), start + 3.f);
  EXPECT_LT(std::abs(leaders[0]->x() - game->monarch()->x()), 3.f);

  // They last their time, and then fade back into their pools.
  EXPECT_TRUE(game->RunUntil(
      [] {
        return Scenes::FindComponents<WarriorGhost>().empty() && Scenes::FindComponents<WarriorGhostLeader>().empty();
      },
      40.f));
  ROAD_ENDS(road);
}

TEST_F(RulerPower, VarkonFliesUnhurtUntilTheButtonIsPressedAgain) {
  const Ref<VarkonRulerAbility> varkon = Become<VarkonRulerAbility>(RulerModel::Varkon);
  ASSERT_TRUE(varkon);
  const Ref<Player> monarch = game->monarch();
  // The sources that can hurt him are noted before the flight. They are None while he flies and
  // must come back exactly, or he would stay invulnerable or become open to the wrong ones.
  const DamageSource hurtBy = monarch->damageable->damagedBy;

  game->Tap(KeyCode::UpArrow);
  ASSERT_TRUE(game->RunUntil([&] { return monarch->IsTransformed(); }, 3.f));
  EXPECT_EQ(monarch->damageable->damagedBy, DamageSource::None);
  const float start = monarch->x();
  game->Steer(1);
  game->Run(1.f);
  game->Steer(0);
  EXPECT_GT(monarch->x(), start + 1.f);

  game->Run(0.5f);
  game->Tap(KeyCode::UpArrow);
  ASSERT_TRUE(game->RunUntil([&] { return !monarch->IsTransformed(); }, 3.f));
  EXPECT_EQ(monarch->damageable->damagedBy, hurtBy);
  EXPECT_FALSE(varkon->IsReady());  // the cooldown counts from the return

  // Left alone, the swarm turns back when its time is up.
  ASSERT_TRUE(game->RunUntil([&] { return varkon->IsReady(); }, 40.f));
  game->Tap(KeyCode::UpArrow);
  ASSERT_TRUE(game->RunUntil([&] { return monarch->IsTransformed(); }, 3.f));
  // The check falls one second before the swarm's time is up, so he must still be flying. The next
  // wait allows 3 seconds, which covers that last second and the return.
  game->Run(varkon->batEffectDuration - 1.f);
  EXPECT_TRUE(monarch->IsTransformed());
  EXPECT_TRUE(game->RunUntil([&] { return !monarch->IsTransformed(); }, 3.f));

  // Losing the power, as an authority change does, shows nothing of the steed that was hidden before the flight.
  const Ref<SceneObject> breath = monarch->steed()->FindChild("Breath");
  ASSERT_TRUE(breath);
  const Ref<SpriteRenderer> puff = breath->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(puff && !puff->enabled());
  // Disabling the ability runs its cleanup with no flight in progress. The steed's breath was
  // already hidden, so a cleanup that switches on every renderer would show it by mistake.
  varkon->setEnabled(false);
  EXPECT_FALSE(puff->enabled());
  varkon->setEnabled(true);
  ROAD_ENDS(road);
}

TEST_F(RulerPower, KageruSpursOnTheArchersInHisReach) {
  const Ref<KageruRulerAbility> kageru = Become<KageruRulerAbility>(RulerModel::Kageru);
  ASSERT_TRUE(kageru);
  const float x = game->monarch()->x();
  const Ref<Archer> near = game->Spawn("Prefabs/Characters/Archer", x + 1.f)->GetComponent<Archer>();
  // The second archer stands 5 units beyond the ability's own range, so the test keeps its meaning
  // if RangeOfAbility is tuned.
  const Ref<Archer> far =
      game->Spawn("Prefabs/Characters/Archer", x + kageru->RangeOfAbility + 5.f)->GetComponent<Archer>();
  game->Run(0.2f);

  game->Tap(KeyCode::UpArrow);
  // The far archer is checked as soon as the near one is spurred on, and the cooldown must be
  // running by then too.
  ASSERT_TRUE(game->RunUntil([&] { return near->IsBuffed(); }, 3.f));
  EXPECT_FALSE(far->IsBuffed());
  EXPECT_FALSE(kageru->IsReady());
  ROAD_ENDS(road);
}

TEST_F(RulerPower, YsoldesPillarsFreezeTheEnemiesOnTheirWay) {
  const Ref<YsoldeRulerAbility> ysolde = Become<YsoldeRulerAbility>(RulerModel::Ysolde);
  ASSERT_TRUE(ysolde);
  // The row runs from the tip of her whip.
  const float facing = ysolde->object()->FindChild("IceWhipEnd")->x() < ysolde->x() ? -1.f : 1.f;
  // One troll is 2 units ahead in the direction of the whip and the other 3 units behind, so a
  // freeze that spread both ways would catch the second one as well.
  const Ref<Troll> inTheRow =
      game->Spawn("Prefabs/Enemies/Troll", game->monarch()->x() + 2.f * facing)->GetComponent<Troll>();
  const Ref<Troll> behind =
      game->Spawn("Prefabs/Enemies/Troll", game->monarch()->x() - 3.f * facing)->GetComponent<Troll>();
  // They are held where they stand.
  const Vector3 rowPlace = inTheRow->position(), behindPlace = behind->position();
  // A single subscription, tied to the troll in the row, holds both. If they walked, the one
  // behind could pass the monarch and enter the row.
  game->OnFrame.Subscribe(inTheRow, [&] {
    inTheRow->setPosition(rowPlace);
    behind->setPosition(behindPlace);
  });

  game->Tap(KeyCode::UpArrow);
  ASSERT_TRUE(game->RunUntil([&] { return inTheRow->ignoreCoins; }, 4.f));
  EXPECT_FALSE(behind->ignoreCoins);  // a troll ignores coins while frozen
  ROAD_ENDS(road);
}

// The second monarch as Ysolde keeps her own figure and torch, since there is no second look of hers to put on.
TEST_F(RulerPower, YsoldeAsTheSecondMonarchKeepsHerFigureWithoutASecondLook) {
  const Ref<YsoldeRulerAbility> first = Become<YsoldeRulerAbility>(RulerModel::Ysolde);
  ASSERT_TRUE(first);
  // The first monarch's figure is recorded before the second joins and serves as the measure for
  // what the second one should wear.
  const Ref<AnimatorController> figure = first->GetComponent<Animator>()->controller();
  ASSERT_TRUE(figure);
  Menu::Inst()->HandleCoopToggle(true);
  game->Run(0.5f);
  // The second player exists only after co-op has been switched on and the game has run on, so
  // both he and the active flag are checked before he is used.
  const Ref<Player> second = game->managers()->dominion->playerTwo;
  ASSERT_TRUE(second && Managers::IsP2Active());
  second->setModel(RulerModel::Ysolde);
  game->Run(0.5f);
  const Ref<YsoldeRulerAbility> hers = second->GetComponentInChildren<YsoldeRulerAbility>();
  ASSERT_TRUE(hers);
  const Ref<AnimatorController> shown = hers->GetComponent<Animator>()->controller();
  ASSERT_TRUE(shown) << "She is drawn with no figure";
  // The names are compared, so it does not matter whether both rulers share one controller object.
  EXPECT_EQ(shown->name(), figure->name());
}

TEST_F(RulerPower, OsricsDoubleRidesBesideHimAndATrollStrikesItOnlyTwice) {
  const Ref<OsricRulerAbility> osric = Become<OsricRulerAbility>(RulerModel::Osric);
  ASSERT_TRUE(osric);
  const Ref<Steed> steed = game->monarch()->steed();
  game->Tap(KeyCode::UpArrow);
  ASSERT_TRUE(game->RunUntil([&] { return bool(steed->clone); }, 3.f));
  const Ref<CloneRulerAbilityBehaviour> clone = steed->clone;
  // The double needs clonePositionTime to take its place, and the extra half second lets it
  // settle. Its side is left open, so only the absolute distance is compared with offsetPositionX.
  game->Run(osric->clonePositionTime + 0.5f);
  EXPECT_NEAR(std::abs(clone->x() - game->monarch()->x()), osric->offsetPositionX, 0.1f);
  EXPECT_FLOAT_EQ(clone->y(), game->monarch()->y());

  const Ref<Troll> troll = game->Spawn("Prefabs/Enemies/Troll", clone->x() + 5.f)->GetComponent<Troll>();
  const Ref<Damageable> body = clone->GetComponent<Damageable>();
  // The blows are dealt directly in the troll's name, so the count does not depend on its walking
  // up and swinging. After the first it still goes for the double, after the second it ignores it.
  body->ReceiveDamage(1, troll->object(), DamageSource::Troll);
  EXPECT_FALSE(troll->ignoreClone);
  body->ReceiveDamage(1, troll->object(), DamageSource::Troll);
  EXPECT_TRUE(troll->ignoreClone);

  // It goes when its time is up.
  EXPECT_TRUE(game->RunUntil([&] { return !steed->clone; }, osric->cloneDuration + 1.f));
  ROAD_ENDS(road);
}

// By night a guest ruler rides with his torch lit. Using his power marks the torch, by its fire, its colour or its
// brightness, and the torch's recovery at the end of the cooldown gives it back as it was.
TEST_F(RulerPower, AGuestRulersTorchShowsTheCooldownUntilItHasRecovered) {
  const Ref<Player> monarch = game->monarch();
  // The test lasts through a dark wait and four cooldowns, and damage to the monarch in that time
  // would disturb what is read from his torch.
  monarch->damageable->invulnerable = true;
  // The dead of night, held there.
  Director& clock = *game->managers()->director;
  clock.AdvanceTimeTo(1.f, true);
  // Setting the hour does not darken the scene at once. The torch depends on ambient light below
  // the monarch's threshold, so the clock is only paused after the blended light has fallen under
  // it.
  ASSERT_TRUE(game->RunUntil(
      [&] { return Blender::StateFor(0).ambientColor.value.grayscale() < monarch->torchBrightnessThreshold; }, 60.f));
  clock.PauseTime();
  // The rulers mark their torches in different ways, so all three signs are recorded together and
  // a change in any of them counts.
  struct Look {
    bool burning;
    Color color;
    float intensity;
  };
  // A fire without a light gets a fixed colour, so two such looks compare equal in colour and are
  // judged by the other two signs.
  const auto lookOf = [](const Ref<Fire>& fire) {
    return Look{fire->isBurning(), fire->light() ? fire->light()->color : Color::clear, fire->intensityMultiplier};
  };
  // The small tolerances absorb flicker left by blending. Colour differences are added up over
  // red, green and blue: 0.01 and 0.005 make 0.015 and count as the same, while 0.01 in all three
  // makes 0.03 and does not. Alpha is left out.
  const auto same = [](const Look& a, const Look& b) {
    const Color d = a.color - b.color;
    return a.burning == b.burning && std::abs(d.r) + std::abs(d.g) + std::abs(d.b) < 0.02f &&
           std::abs(a.intensity - b.intensity) < 0.01f;
  };
  for (const auto& [model, name] : {std::pair{RulerModel::Kageru, "kageru"}, std::pair{RulerModel::Osric, "osric"},
                                    std::pair{RulerModel::Varkon, "varkon"}, std::pair{RulerModel::Ysolde, "ysolde"}}) {
    SCOPED_TRACE(name);
    monarch->setModel(model);
    game->Run(0.5f);
    const Ref<RulerAbility> power = monarch->GetComponentInChildren<RulerAbility>();
    // The rulers follow each other on one monarch, so this makes sure that the ability found
    // belongs to the new figure and not to the one before.
    ASSERT_TRUE(power && power->GetComponent<Rider>()->riderModel == model);
    const Ref<SceneObject> torch = power->torchObject;
    ASSERT_TRUE(torch) << "No torch to show the cooldown on";
    EXPECT_EQ(power->GetComponent<Rider>()->torch, torch) << "The figure does not carry the torch";
    ASSERT_TRUE(game->RunUntil([&] { return torch->activeInHierarchy(); }, 1.f)) << "The torch is not lit by night";
    const Ref<Fire> fire = torch->GetComponentInChildren<Fire>();
    ASSERT_TRUE(fire && fire->isBurning());
    // The look to return to is taken with the torch burning and the power still unused.
    const Look ready = lookOf(fire);

    // Short times, so that the torch's part is soon seen through.
    power->cooldown = 5.f;
    // As gives an empty reference for the other rulers, so each of these lines touches only its
    // own kind. Without them the effect's full length would delay the recovery beyond the waits
    // below.
    if (const Ref<OsricRulerAbility> osric = power.As<OsricRulerAbility>()) osric->cloneDuration = 1.f;
    if (const Ref<VarkonRulerAbility> varkon = power.As<VarkonRulerAbility>()) varkon->batEffectDuration = 1.f;
    ASSERT_TRUE(power->IsReady());
    game->Tap(KeyCode::UpArrow);
    ASSERT_TRUE(game->RunUntil([&] { return !same(lookOf(fire), ready); }, 4.f)) << "The torch shows no cooldown";
    game->Run(1.f);
    if (model == RulerModel::Ysolde) game->Show("guest-ruler-torch-cooldown");
    EXPECT_FALSE(power->IsReady());

    const Ref<Animator> torchClip = torch->GetComponent<Animator>();
    // The order is checked in three steps: the recovery clip starts while the cooldown is ending,
    // then the power becomes ready, and shortly after the torch must look as it did before.
    ASSERT_TRUE(game->RunUntil([&] { return torchClip->GetCurrentStateInfo().IsName("Recover"); }, 6.f));
    ASSERT_TRUE(game->RunUntil([&] { return power->IsReady(); }, 2.f));
    EXPECT_TRUE(game->RunUntil([&] { return same(lookOf(fire), ready); }, 2.f)) << "The torch is not as it was";
  }
  ROAD_ENDS(road);
}

TEST_F(RulerPower, TheCagedRulerIsShotFreeAndTakenForAPrice) {
  // The level index is overridden to 0 so that the cage holds Kageru on the first island, where
  // this game runs. The check of rulerToUnlock below confirms that the override took hold.
  Content::Define("Tests/FirstIslandCage",
                  "{extends: Prefabs/Powers/RulerCage, components: {UnlockNewRulerStatue: {KageruLevelIndex: 0}}}");
  const float x = game->monarch()->x() + 3.f;
  const Ref<UnlockNewRulerStatue> cage = game->Spawn("Tests/FirstIslandCage", x)->GetComponent<UnlockNewRulerStatue>();
  // The archer starts 6 units from the cage, on the monarch's far side, and has to come and shoot
  // by himself once the cage has been paid for.
  game->Spawn("Prefabs/Characters/Archer", x - 6.f);
  game->Run(0.5f);
  ASSERT_EQ(cage->rulerToUnlock, RulerModel::Kageru);
  ASSERT_EQ(cage->price, 12);

  // The coins are set once for two payments: the first takes 12 of the 20 and leaves 8 for taking
  // the freed ruler.
  game->SetCoins(20);
  ASSERT_TRUE(game->PayFor(cage));
  EXPECT_EQ(cage->status(), UnlockNewRulerStatue::Status::WaitingForArcher);
  // The archer's walk and shot take an unknown time, hence the long limit. The second payment is
  // only made in the Free state, and it is that payment which changes the monarch's model.
  ASSERT_TRUE(game->RunUntil([&] { return cage->status() == UnlockNewRulerStatue::Status::Free; }, 60.f));
  ASSERT_TRUE(game->PayFor(cage));
  EXPECT_EQ(cage->status(), UnlockNewRulerStatue::Status::Unlocked);
  EXPECT_EQ(game->monarch()->model(), RulerModel::Kageru);
  ROAD_ENDS(road);
}

TEST_F(RulerPower, TakingThorsHammerFromHisPuzzleEquipsTheMonarch) {
  const Ref<SceneObject> puzzle = game->Spawn("Prefabs/Powers/ThorPuzzle", game->monarch()->x() + 6.f);
  game->Run(0.2f);
  // The pillars and the statue are paid by direct calls that need no coins. Only the hammer is
  // bought by the monarch himself, because taking it is what equips him.
  for (const Ref<ThorPuzzlePillar>& pillar : puzzle->GetComponentsInChildren<ThorPuzzlePillar>()) {
    while (!pillar->IsInCorrectState()) {
      pillar->Pay();
      ASSERT_TRUE(game->RunUntil([&] { return pillar->IsInteractable(); }, 2.f));
    }
  }
  puzzle->FindChild("Statue")->GetComponent<ThorPuzzleStatue>()->Pay();
  const Ref<ThorPuzzleHammer> hammer = puzzle->FindChild("Hammer")->GetComponent<ThorPuzzleHammer>();
  ASSERT_TRUE(hammer->object()->activeSelf());

  game->SetCoins(5);
  ASSERT_TRUE(game->PayFor(hammer));
  EXPECT_EQ(game->monarch()->equippedItemOfPower(), ItemType::ThorItem);
  EXPECT_FALSE(hammer->object()->activeSelf());
  ROAD_ENDS(road);
}

TEST_F(RulerPower, HeimdallsHornRisesWhenEveryPillarHoldsItsGemAndIsTakenOnceItHasRisen) {
  const Ref<SceneObject> puzzle = game->Spawn("Prefabs/Powers/HeimdallPuzzle", game->monarch()->x() + 6.f);
  game->Run(0.2f);
  const Ref<HeimdallPuzzleHorn> horn = puzzle->FindChild("Horn")->GetComponent<HeimdallPuzzleHorn>();
  for (const Ref<HeimdallPuzzlePillar>& pillar : puzzle->GetComponentsInChildren<HeimdallPuzzlePillar>()) {
    // Checked before each payment, so the last round covers the case where a single gem is
    // missing.
    EXPECT_FALSE(horn->IsInteractable());
    pillar->Pay();  // as a payment in its part of the day would
  }
  // The controller is solved in the same moment as the last gem is placed, with no frame in
  // between, while the horn needs its rise before it can be taken.
  EXPECT_EQ(puzzle->GetComponent<HeimdallPuzzleController>()->State, PuzzleController::Progress::Solved);
  EXPECT_FALSE(horn->IsInteractable());  // until it has risen
  ASSERT_TRUE(game->RunUntil([&] { return horn->IsInteractable(); }, 3.f));

  game->SetCoins(5);
  ASSERT_TRUE(game->PayFor(horn));
  EXPECT_EQ(game->monarch()->equippedItemOfPower(), ItemType::HeimdalItem);
  EXPECT_FALSE(horn->horn->activeSelf());
  ROAD_ENDS(road);
}

TEST_F(RulerPower, SoldiersBringTheirWeaponsToHelsPillars) {
  const float x = game->monarch()->x();
  const Ref<SceneObject> puzzle = game->Spawn("Prefabs/Powers/HelPuzzle", x + 4.f);
  // The soldiers start behind the monarch and the puzzle stands 4 units ahead, so they have to
  // walk there. There are two of each kind, so a pillar does not hang on one particular soldier.
  for (float offset : {-3.f, -2.f}) game->Spawn("Prefabs/Characters/Archer", x + offset);
  for (float offset : {-4.f, -5.f}) game->Spawn("Prefabs/Characters/Knight", x + offset);
  game->Run(0.5f);
  for (const Ref<HelPuzzlePillar>& pillar : puzzle->GetComponentsInChildren<HelPuzzlePillar>()) pillar->Pay();

  const Ref<HelPuzzleController> controller = puzzle->GetComponent<HelPuzzleController>();
  // Nothing here delivers the weapons by hand: the paid pillars must call soldiers, who walk over
  // and give up bow or axe. The 90 seconds leave room for all of that.
  ASSERT_TRUE(game->RunUntil([&] { return controller->State == PuzzleController::Progress::Solved; }, 90.f));
  EXPECT_TRUE(puzzle->FindChild("Skull")->activeSelf());
  ROAD_ENDS(road);
}

TEST_F(RulerPower, ReplacingTheStaffDuringItsChangeGivesTheMonarchBack) {
  const Ref<ItemBasedRulerAbility> ability = Equip(ItemType::LokiItem);
  ASSERT_TRUE(ability);
  const Ref<Player> monarch = game->monarch();
  const DamageSource hurtBy = monarch->damageable->damagedBy;
  ASSERT_TRUE(UsePower(ability));
  ASSERT_TRUE(game->RunUntil([&] { return monarch->IsTransformed(); }, 3.f));
  const Ref<SceneObject> copy = ability->CurrentItem().As<LokiStaff>()->CurrentUnit;

  // The staff is taken away while its change is still running, without the cancelling press.
  // Whatever it altered has to be undone on the way out: the shape, the sources of damage and the
  // visible steed.
  monarch->setEquippedItemOfPower(ItemType::ThorItem);
  game->Run(0.2f);
  EXPECT_FALSE(monarch->IsTransformed());
  EXPECT_EQ(monarch->damageable->damagedBy, hurtBy);
  EXPECT_TRUE(monarch->steed()->GetComponent<SpriteRenderer>()->enabled());
  // The copy may be gone altogether or merely inactive, and either will do.
  EXPECT_FALSE(copy && copy->activeInHierarchy());
  ROAD_ENDS(road);
}

TEST_F(RulerPower, AHelPillarWhoseArcherIsLostCallsAnother) {
  Content::Define("Tests/OnePillarHelPuzzle", R"(
components: {HelPuzzleController: {}}
children:
  - {name: Bow, extends: Prefabs/Powers/HelPillar, vars: {item: Bow}}
  - {name: Skull, extends: Prefabs/Powers/PuzzlePiece, vars: {sheet: HelHead}, components: {HelPuzzleItem: {}}}
)");
  const float x = game->monarch()->x();
  const Ref<SceneObject> puzzle = game->Spawn("Tests/OnePillarHelPuzzle", x + 4.f);
  // The archers stand 2 and 16 units from the puzzle, so it is clear which one is called first,
  // and the other is left free as the replacement.
  const Ref<Archer> first = game->Spawn("Prefabs/Characters/Archer", x + 2.f)->GetComponent<Archer>();
  const Ref<Archer> second = game->Spawn("Prefabs/Characters/Archer", x - 12.f)->GetComponent<Archer>();
  game->Run(0.5f);
  const Ref<HelPuzzlePillar> pillar = puzzle->FindChild("Bow")->GetComponent<HelPuzzlePillar>();
  pillar->Pay();
  game->Frame();
  ASSERT_EQ(first->helPuzzlePillar, pillar);
  EXPECT_FALSE(second->helPuzzlePillar);

  // Deactivating the archer stands for losing him. Within a single frame he must drop his pillar
  // and the second archer must take it over, or the pillar would go on waiting for someone who
  // never comes.
  first->object()->SetActive(false);  // lost on the way
  game->Frame();
  EXPECT_FALSE(first->helPuzzlePillar);
  EXPECT_EQ(second->helPuzzlePillar, pillar);
  // The replacement has to finish the errand as well, over the longer way, before the pillar
  // counts as solved.
  ASSERT_TRUE(game->RunUntil([&] { return pillar->state() == HelPuzzlePillar::State::Solved; }, 60.f));
  ROAD_ENDS(road);
}

}  // namespace
