/*
 * Drives a deer through a state machine: it wanders, looks about, eats, walks or runs from what
 * scares it, and follows a monarch whose steed attracts deer. OnUpdate checks the transitions and
 * steps the current state's coroutine. The Should methods decide on a change, and two of them
 * leave what they saw in _threat, which WalkAway and RunAway read for their direction. A hit goes
 * straight to RunAway, and death drops coins and stops the coroutine. SetAnimation applies
 * animation values that arrive over the network.
 */
#include "wildlife/deer.h"

#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "common/units/require.h"
#include "enemies/portals/bombable_portal.h"
#include "engine/animation/animator.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "powers/abilities/clone_ruler_ability_behaviour.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "world/cave/cave_helper.h"
#include "world/cave/sided_cave_data.h"
#include "world/nature/forest.h"
#include "world/world.h"

REFLECT(Deer, Component) {
  FIELD(numCoinsDropped);
  FIELD(_coinDropForce);
  FIELD(walkSpeed);
  FIELD(runSpeed);
  FIELD(_playerFollowOffset);
  FIELD(alertRange);
  FIELD(threatRange);
  FIELD(chaseDistance);
  FIELD(attractedToPlayerSound);
  FIELD(heartsParticles);
  FIELD(colorA);
  FIELD(colorB);
}

namespace {

constexpr int APEat = Animator::StringToHash("Eating");

constexpr float ScanHeight = 1.f;
constexpr float EdgeMargin = 5.f;  // Of the world, and of a bomb's waiting point.
constexpr float NoBombPortal = 10000.f;
constexpr float FollowReach = 4.f;
constexpr float HabitatReach = 10.f;
constexpr float StrayDistance = 5.f;
constexpr float ReturnHomeChance = 0.2f;
constexpr float ShouldEatChance = 0.5f;
constexpr float TurnChance = 0.3f;
constexpr float FollowStopShort = 0.5f;
constexpr Vector3 AboveHead{0.f, 0.6f, -0.001f};
constexpr Vector3 CoinDropPoint{0.f, 0.4f, 0.f};

constexpr FloatRange WanderSeconds{3.f, 6.f};
constexpr float LookSeconds = 3.2f;
constexpr FloatRange EatSeconds{3.f, 4.f};
constexpr FloatRange WalkAwaySeconds{5.f, 8.f};
constexpr FloatRange RunAwaySeconds{3.f, 4.f};
constexpr FloatRange FollowPause{1.5f, 4.f};
constexpr FloatRange FollowStep{0.5f, 1.5f};

float LastKeyTime(const Gradient& gradient) { return gradient.keys.empty() ? 0.f : gradient.keys.back().time; }

Ref<Steed> SteedOf(Ref<Player> monarch) { return monarch ? monarch->steed() : nullptr; }

bool AttractsDeer(Ref<Player> monarch) {
  const Ref<Steed> steed = SteedOf(monarch);
  return steed && steed->attractsDeer;
}

}  // namespace

// Coming and going

void Deer::OnCreate() {
  _mover = Require::Component<Mover>(object());
  _animator = Require::Component<Animator>(object());
  _damageable = Require::Component<Damageable>(object());
  _animSync = GetComponent<AnimationSync>();
  _alertScanner = Scanner(object(), LayerMask::Of(Layers::Citizens), alertRange, 2.f, ScanHeight);
  _threatScanner = Scanner(object(), LayerMask::Of(Layers::Citizens), threatRange, 3.f, ScanHeight);
  // Only archers count at threatRange, while the alert scanner has no tags set here and takes
  // whatever it finds on the layer.
  _threatScanner.SetTags({Tags::Archer});
  BuildStateMachine();
}

void Deer::BuildStateMachine() {
  _fsm = StateMachine(State::Wander, this, false);
  _fsm.AddState(State::Wander, &Deer::Wander, State::Look);
  _fsm.AddState(State::Look, &Deer::Look, State::Wander);
  _fsm.AddState(State::Eat, &Deer::Eat, State::Look);
  _fsm.AddState(State::WalkAway, &Deer::WalkAway, State::Look);
  _fsm.AddState(State::RunAway, &Deer::RunAway, State::WalkAway);
  _fsm.AddState(State::FollowPlayer, &Deer::FollowPlayer, State::Look);

  // RunAway and FollowPlayer have no transitions of their own below, so their steps run to the end
  // unless RunAwayFrom, a death or a fresh OnEnable cuts in.
  _fsm.AddTransition(State::Wander, &Deer::ShouldRunAway, State::RunAway, true);
  _fsm.AddTransition(State::Look, &Deer::ShouldRunAway, State::RunAway, true);
  _fsm.AddTransition(State::Eat, &Deer::ShouldRunAway, State::RunAway, true);
  _fsm.AddTransition(State::WalkAway, &Deer::ShouldRunAway, State::RunAway, true);
  _fsm.AddTransition(State::Wander, &Deer::ShouldFollowPlayer, State::FollowPlayer, true);
  _fsm.AddTransition(State::Eat, &Deer::ShouldFollowPlayer, State::FollowPlayer, false);
  _fsm.AddTransition(State::Look, &Deer::ShouldFollowPlayer, State::FollowPlayer, true);
  _fsm.AddTransition(State::Look, &Deer::ShouldEat, State::Eat, false);
  _fsm.AddTransition(State::Look, &Deer::ShouldWalkAway, State::WalkAway, false);
}

void Deer::OnStart() {
  _renderFX = GetComponent<SpriteRendererFX>();
  if (_renderFX) {
    const float shadeA = Random::Range(0.f, LastKeyTime(colorA));
    _renderFX->setRecolorA(colorA.Evaluate(shadeA));
    const float shadeB = Random::Range(0.f, LastKeyTime(colorB));
    _renderFX->setRecolorB(colorB.Evaluate(shadeB));
  }
  FollowAuthority();
}

void Deer::OnEnable() {
  _fsm.GoToState(State::Wander);
  _damageable->OnReceiveDamage.Subscribe(this, [this](int, Ref<SceneObject> hitter, DamageSource) {
    if (!_damageable->isDead) RunAwayFrom(hitter);
  });
  _damageable->OnDeath.Subscribe(this, &Deer::HandleOnDeath);
  _habitatSet = false;
}

void Deer::OnDisable() {
  _damageable->OnReceiveDamage.UnsubscribeAll(this);
  _damageable->OnDeath.Unsubscribe(this, &Deer::HandleOnDeath);
}

void Deer::OnUpdate() {
  if (!_damageable->isDead) _fsm.Update();
  // Stepped even after death, which is why HandleOnDeath stops the running coroutine.
  _fsm.StepCoroutine();
}

void Deer::RunAwayFrom(Ref<SceneObject> threat) {
  _threat = threat;
  _fsm.GoToState(State::RunAway);
}

// What it notices

namespace {

// Anything without a Player is a threat. A monarch is one when transformed, or when moving without
// a steed that attracts deer; an untransformed one who stands still is not.
bool IsThreat(Ref<SceneObject> seen) {
  if (!seen) return false;
  const Ref<Player> monarch = seen->GetComponent<Player>();
  if (!monarch) return true;
  return monarch->IsTransformed() || (monarch->isMoving() && !AttractsDeer(monarch));
}

}  // namespace

bool Deer::ShouldEat() const { return Random::Value() < ShouldEatChance; }

bool Deer::ShouldWalkAway() {
  _threat = _alertScanner.GetClosest();
  return IsThreat(_threat);
}

bool Deer::IsNearCliff() const {
  for (const SidedCaveData& cave : Managers::Inst()->caveHelper->sidedCaveData) {
    const float wait = cave.bombablePortal ? cave.bombablePortal->WaitPosition() : NoBombPortal;
    // With the portal's waiting point at -50, everything left of -45 is near the cliff; at 50,
    // everything right of 45. A cave without a portal gets 10000, which only a deer past 9995
    // would meet.
    if ((wait < 0.f && x() - wait < EdgeMargin) || (wait >= 0.f && x() - wait > -EdgeMargin)) return true;
  }
  return false;
}

bool Deer::IsNearWorldEdge() const {
  const World& world = *Managers::Inst()->world;
  return x() < 0.f ? x() < world.GetWorldBounds(Side::Left) + EdgeMargin
                   : x() > world.GetWorldBounds(Side::Right) - EdgeMargin;
}

bool Deer::ShouldRunAway() {
  // This returns before the scan, so _threat keeps its earlier value. If that is null, RunAway
  // takes the deer home.
  if (IsNearCliff() || IsNearWorldEdge()) return true;
  _threat = _threatScanner.GetClosest();
  return IsThreat(_threat);
}

bool Deer::ShouldFollowPlayer() const {
  const Ref<Player> monarch = Bearings::Realm().GetNearestPlayer(x(), false);
  if (!monarch || !AttractsDeer(monarch) || !monarch->CanInteractWithWorld()) return false;
  if (std::abs(monarch->x() - x()) < FollowReach) return true;
  // The steed can't be null here, as AttractsDeer has already found one. Its clone counts as well
  // as the monarch, so either within 4 is enough.
  const Ref<Steed> steed = SteedOf(monarch);
  return steed->clone && std::abs(steed->clone->x() - x()) < FollowReach;
}

// What it does

StateMachine::Steps Deer::Wander() {
  int direction = localScale().x < 0.f ? -1 : 1;
  if (Random::Value() < TurnChance) direction = -direction;
  _mover->SetSpeed(walkSpeed, direction);
  co_yield StateMachine::WaitForSeconds(WanderSeconds.Random());
}

StateMachine::Steps Deer::Look() {
  _mover->Stop();
  co_yield StateMachine::WaitForSeconds(LookSeconds);
}

StateMachine::Steps Deer::Eat() {
  _mover->Stop();
  SetEating(true);
  co_yield StateMachine::WaitForSeconds(EatSeconds.Random());
  SetEating(false);
}

StateMachine::Steps Deer::WalkAway() {
  int direction = localScale().x < 0.f ? -1 : 1;
  // A threat at 3 sends a deer at 5 to the right. With none, it keeps the way it faces.
  if (_threat) direction = _threat->localPosition().x < localPosition().x ? 1 : -1;
  _mover->SetSpeed(walkSpeed, direction);
  co_yield StateMachine::WaitForSeconds(WalkAwaySeconds.Random());
}

StateMachine::Steps Deer::RunAway() {
  _isRunningAway = true;
  // A flight can break into Eat before that state clears the flag itself.
  SetEating(false);
  if (!_habitatSet) {
    _habitat = ChooseHabitat();
    _habitatSet = true;
  }
  // Negative inside the habitat, and the distance to the nearer border outside it: for 10 to 30, a
  // deer at 36 gets 6 and one at 20 gets -10.
  const float outside = std::max(x() - _habitat.max, _habitat.min - x());
  bool goHome = !_threat;
  // Beyond 5 units outside, about one flight in five heads home despite the threat; with no
  // threat, every flight does.
  if (!goHome && outside > StrayDistance) goHome = Random::Value() < ReturnHomeChance;
  if (goHome) {
    _mover->SetGoalNoSkein(_habitat.Random(), runSpeed);
    while (_mover->movingToGoal()) co_yield StateMachine::NextFrame();
  } else {
    _mover->SetSpeed(runSpeed, FleeDirection());
    co_yield StateMachine::WaitForSeconds(RunAwaySeconds.Random());
  }
  _isRunningAway = false;
}

int Deer::FleeDirection() const {
  const float fromThreat = _threat ? x() - _threat->x() : 0.f;
  int direction = fromThreat >= 0.f ? 1 : -1;
  // Inside chaseDistance the direction is turned round: a deer at 10 with a threat at 8 would run
  // right, but runs left, past the threat, if chaseDistance is above 2.
  if (_threat && std::abs(fromThreat) < chaseDistance) direction = -direction;
  // Checked last, so that near the world's edge the deer runs inwards whatever the threat says.
  if (IsNearWorldEdge()) direction = x() < 0.f ? 1 : -1;
  return direction;
}

StateMachine::Steps Deer::FollowPlayer() {
  const Ref<Player> monarch = Bearings::Realm().GetNearestPlayer(x(), false);
  if (!monarch) co_return;
  SpawnHearts();
  _recvHeartSpawn.Send();
  (void)_mover->SetGoal(monarch->object(), walkSpeed, FollowStopShort, Mover::OffsetMode::Distance);
  while (monarch && monarch->activeInHierarchy() && AttractsDeer(monarch) && !monarch->IsTransformed()) {
    co_yield StateMachine::WaitForSeconds(FollowPause.Random());
    if (!monarch) break;
    float distance = std::abs(monarch->x() - x());
    while (monarch && distance > _playerFollowOffset) {
      distance = std::abs(monarch->x() - x());
      // With an offset of 2 and the monarch at 20, goals fall between 18 and 22. The deer runs
      // until it measures less than 2, then walks this last leg and the inner loop ends.
      const float goal = monarch->x() + Random::Range(-_playerFollowOffset, _playerFollowOffset);
      _mover->SetGoalNoSkein(goal, distance < _playerFollowOffset ? walkSpeed : runSpeed);
      co_yield StateMachine::WaitForSeconds(FollowStep.Random());
    }
  }
}

FloatRange Deer::ChooseHabitat() const {
  FloatRange habitat{x() - HabitatReach, x() + HabitatReach};
  float nearest = Mathf::Infinity;
  for (const Ref<Forest>& forest : Managers::Inst()->world->forests) {
    if (!forest) continue;
    const Rect region = forest->GetRegion();
    const float left = region.min().x, right = region.max().x;
    // Negative inside a forest, so that one beats any the deer is outside of. Standing at 26
    // between forests of 0 to 20 and 30 to 60, it measures 6 and 4 and takes the second. With no
    // forests, it keeps 10 units either way.
    const float distance = std::max(x() - right, left - x());
    if (distance >= nearest) continue;
    nearest = distance;
    habitat = {left, right};
  }
  return habitat;
}

void Deer::SetEating(bool eating) {
  // With an AnimationSync the change is also sent out; without one only this animator gets it.
  if (_animSync) {
    _animSync->SetAndSendAnimationBool(_animator, APEat, eating);
  } else {
    _animator->SetBool(APEat, eating);
  }
}

void Deer::SpawnHearts() {
  Sounds::PlayAt(attractedToPlayerSound, *this);
  if (heartsParticles) Pool::SpawnGO(heartsParticles, TransformPoint(AboveHead));
}

// Death and mirroring

void Deer::HandleOnDeath() {
  _mover->Stop();
  const Managers& managers = *Managers::Inst();
  for (int i = 0; i < numCoinsDropped; ++i) {
    const Ref<Coin> coin = Pool::Spawn(managers.holder->coinPrefab, position() + CoinDropPoint);
    if (!coin) continue;
    const float xForce = Random::Range(-_coinDropForce.x, _coinDropForce.x);
    coin->Drop(object(), {xForce, _coinDropForce.y}, Vector2(CoinDropPoint), PickUpPolicy::Nobody, false, false, false);
  }
  managers.stats->Increment(Stat::HuntedDeers);
  // Without this, OnUpdate would go on stepping the state, which could set the dead deer moving
  // again.
  _fsm.StopCurrentStateCoroutine();
}

void Deer::SetAnimation(int animCode) {
  // The value is read for every code, not just death: eating reaches a mirrored deer this way too.
  _animator->SetBool(animCode, ByteBuffer::Read<bool>());
  if (animCode == Damageable::APDie) _damageable->FadeRecvDeath();
}
