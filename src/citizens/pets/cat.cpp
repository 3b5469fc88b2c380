/*
 * Finds forests for cats and handles a cat's life cycle, coin drops, save records and network
 * data. OnCreate builds the state machine only on the side with world authority; elsewhere it
 * disables the cat, which then just shows the animations that reach it through SetAnimation.
 * OnEnable turns the cat back into a wild, roaming one, so saved values have to be applied after
 * it. OnUpdate drives the machine, and being picked up forces the Grabbed state.
 */
#include "citizens/pets/cat.h"

#include "buildings/farms/farmhouse.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "common/units/random_x.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "units/droppables/coin.h"
#include "world/nature/forest.h"
#include "world/world.h"

using Bearings::Realm;

REFLECT(Cat, Component) {
  FIELD(walkSpeed);
  FIELD(playSpeed);
  FIELD(runSpeed);
  FIELD(onlyRoamInWalledForests);
  FIELD(scaredSound);
  FIELD(colorA);
  FIELD(colorB);
  FIELD(catColors);
  FIELD(startFollowDistance);
  FIELD(stopFollowDistance);
  FIELD(followDistance);
  FIELD(followEffect);
  FIELD(followPlayerSound);
  FIELD(playWithCoinCooldown);
  FIELD(coinVisibleDistance);
  FIELD(coinPawnsXOffset);
  FIELD(numberOfPlaysPerCoin);
  FIELD(playPushForceX);
  FIELD(playPushForceY);
  FIELD(coinInWaterChance);
  FIELD(coinInWaterPlayerDistance);
  FIELD(catchMouseCooldown);
  FIELD(catchMouseChance);
  FIELD(mouseCatchAttempts);
  FIELD(mouseCoinOffset);
  FIELD(mouseCoinXForce);
  FIELD(mouseCoinYForce);
  // A pounce yields its coin through this callback, and PlayWithCoin does not go on until the next
  // one has run.
  METHOD(OnAnimCatchMouse);
  METHOD(OnAnimPlayWithCoin);
}

REFLECT(CatSaveData) {
  FIELD(followingPlayer);
  FIELD(farmHouse);
  FIELD(color);
  FIELD(domesticated);
}

REFLECT(CatSaveStatusData) {
  FIELD(domesticated);
  FIELD(color);
}

Ref<Forest> Cat::FindClosestSuitableForest(float x, float minSize, bool walledForest) {
  Ref<Forest> closest;
  float closestDistance = Mathf::MaxValue;
  for (const Ref<Forest>& forest : Managers::Inst()->world->forests) {
    const Rect region = forest->GetRegion();
    const float left = region.min().x, right = region.max().x;
    const Side side = SideOf(right);
    // With the right border at 50, a right edge at 40 gives (40 - 50) * 1 = -10 and counts as
    // walled; an edge at 60 gives 10 and does not.
    const bool isWalled = (right - Realm().GetBorderSide(side)) * Sign(side) <= 0.f;
    const float distance = std::min(std::abs(left - x), std::abs(right - x));
    // On equal distances the earlier forest stays. If none passes, the result is null, which
    // callers have to check.
    if (right - left < minSize || (walledForest && !isWalled) || distance >= closestDistance) continue;
    closest = forest;
    closestDistance = distance;
  }
  return closest;
}

void Cat::OnCreate() {
  mover = GetComponent<Mover>();
  droppable = GetComponent<Droppable>();
  animator = UnitAnimator(object());
  droppable->OnPickedUp.Subscribe(this, &Cat::OnGrabbed);

  const float shade = Random::Value();
  const Ref<SpriteRendererFX> renderFX = GetComponent<SpriteRendererFX>();
  renderFX->setRecolorA(colorA.Evaluate(shade));
  renderFX->setRecolorB(colorB.Evaluate(shade));

  if (!NetworkBigBoss::HasWorldAuth()) return setEnabled(false);
  BuildStateMachine();
}

void Cat::OnEnable() {
  Realm().AddCat(this);
  if (!catColors.empty()) color = RandomX::RandomElement(catColors);
  // A pooled cat may still hold the farm and monarch of its last life, so both are cleared before
  // it roams.
  domesticated = false;
  farmHouse = nullptr;
  followingPlayer = nullptr;
  fsm.GoToState(State::Roaming);
}

void Cat::OnUpdate() {
  fsm.Update();
  fsm.StepCoroutine();
}

void Cat::OnDisable() {
  // The realm may already be gone when the scene is torn down.
  if (Bearings::HasRealm()) Realm().RemoveCat(this);
  ResetPlayCoin();
}

void Cat::SetFromSavedState(const CatSaveStatusData& data) {
  color = data.color;
  domesticated = data.domesticated;
}

void Cat::OnGrabbed() {
  // A cat disabled for lack of world authority has no states to switch between.
  if (enabled()) fsm.GoToState(State::Grabbed);
}

// Also the handler for the coin's own pickup. The field is emptied before the handler is removed,
// so hasPlayCoin turns false at once. Without a coin it does nothing.
void Cat::ResetPlayCoin() {
  if (playCoin) std::exchange(playCoin, nullptr)->OnPickedUp.UnsubscribeAll(this);
}

void Cat::OnAnimCatchMouse() {
  // With a chance of 0.25, a roll of 0.4 leaves nothing and a roll of 0.1 drops a coin.
  if (!enabled() || Random::Value() > catchMouseChance) return;
  const Managers& managers = *Managers::Inst();
  const Ref<Coin> coin = Pool::Spawn(managers.holder->coinPrefab, position(), 0.f, managers.world->gameLayer);
  const Vector2 force{mouseCoinXForce.Random(), mouseCoinYForce.Random()};
  coin->Drop(object(), force, mouseCoinOffset, PickUpPolicy::Nobody, true);
}

void Cat::SpawnFollowEffect() {
  constexpr Vector3 kAboveHead{0.f, 0.6f, -0.001f};
  Sounds::PlayAt(followPlayerSound, *this);
  Pool::SpawnGO(followEffect, TransformPoint(kAboveHead));
  _followEffect.Send();
}

void Cat::SetAnimation(int animCode) {
  if (NetworkBigBoss::HasWorldAuth()) return;
  // These three are bools whose value follows in the buffer, so it has to be read here; other
  // codes are triggers and read nothing.
  if (animCode == kJumping || animCode == kGrabbed || animCode == kSleeping) {
    return animator->SetBool(animCode, ByteBuffer::ReadBool());
  }
  animator->SetTrigger(animCode);
}

bool Cat::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-registered already registered network component 'Cat'!");
}

SavedRecord Cat::RetrieveData() { return CatSaveData{followingPlayer, farmHouse, color, domesticated}; }

void Cat::ApplyData(const SavedRecord& record) {
  const auto data = record.As<CatSaveData>();
  followingPlayer = data.followingPlayer.GetComponent<Player>();
  farmHouse = data.farmHouse.GetComponent<Farmhouse>();
  // The status struct takes domesticated before color, the reverse of CatSaveData, so the order in
  // the braces matters.
  SetFromSavedState({data.domesticated, data.color});
}

// DeserializeFromData must read the same fields in the same order.
void Cat::GetSerializationData() { ByteBuffer::Write(color); }
void Cat::DeserializeFromData() { ByteBuffer::ReadInto(color); }
