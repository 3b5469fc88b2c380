/*
 * Flies over the walls towards the campfire, dives at citizens and carries them off through a
 * portal. OnUpdate drives it: a state machine picks a horizontal goal and a wanted height,
 * `_flyAltitude`, and short flaps lift the body whenever it is about to sink below that height.
 * Grabbing runs beside the states: an overlap test hangs the citizen from the hands, the attack
 * animation's event moves it to a carry position, and a full load turns the chase into a retreat.
 * `_victims` ties these together, for the grab, the retreat, dropping and saving all work from it.
 */
#include "enemies/units/squid.h"

#include "citizens/character.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/pool_helpers.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "enemies/portals/portal.h"
#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "net/sync/position_sync.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "soldiers/guard_slot.h"
#include "units/damageable.h"

ENUM_NAMES(Squid::State, Chase, Retreat, Frozen);

REFLECT(SquidData, EnemyData) {
  FIELD(state);
  FIELD(victims);
}

REFLECT(Squid, Enemy) {
  FIELD(scanRange);
  FIELD(moveSpeed);
  FIELD(waveCatchupMoveSpeed);
  FIELD(baseAltitude);
  FIELD(flyLift);
  FIELD(flyDescent);
  FIELD(flyDuration);
  FIELD(flyCooldown);
  FIELD(deadRadius);
  FIELD(hitBox);
  FIELD(hands);
  FIELD(carryPositions);
  FIELD(gooSpawner);
  METHOD(OnAnimGrabComplete);
}

namespace {

constexpr int APAttack = Animator::StringToHash("Attack");
constexpr int APVerticalSpeed = Animator::StringToHash("VerticalSpeed");

constexpr float FlyingDrag = 0.5f;
constexpr float ScansPerSecond = 2.f;
constexpr float ObstacleScanAhead = 4.f;
/// A citizen this near a wall is safe from a swoop.
constexpr float ShelterRange = 1.f;
constexpr float SwoopLeg = 0.5f;
// Prey is sought only at the start of a pass, so a squid that finds none flies on this long before
// it looks again. Touching a citizen on the way still counts, since OnUpdate tests for that
// itself.
constexpr float CruiseLeg = 5.f;
constexpr float StowTime = 0.1f;
constexpr float ReleasedGraceTime = 2.f;

/// It turns back this near the campfire even if it has caught nobody.
constexpr float TurnBackRange = 2.f;
constexpr float DiveRange = 3.f;
/// With no portal to go to, it rises this high for this long and is gone.
constexpr float EscapeAltitude = 10.f;
constexpr float EscapeTime = 10.f;

// Only an archer standing in a shielded guard slot is under a roof. Any other citizen, and an
// archer on open ground, counts as exposed.
bool IsUnderRoof(const SceneMember& citizen) {
  const Ref<Archer> archer = citizen.GetComponent<Archer>();
  return archer && archer->inGuardSlot() && archer->guardSlot() && archer->guardSlot()->isShielded;
}

}  // namespace

void Squid::SetUp() {
  _posSync = GetComponent<PositionSync>();
  for (const Ref<SceneObject>& child : object()->children()) {
    if (child->CompareTag(Tags::PhysicalCollider)) _physicalCollider = child->GetComponent<CircleCollider>();
  }
  // Read before GoLimp can shrink the collider, so that OnRemoteSpawn has the living radius to put
  // back.
  _originalRadius = _physicalCollider->radius();
  _citizenLayer = LayerMask::Of(Layers::Citizens);
  _citizenScanner = Scanner(object(), _citizenLayer, scanRange, ScansPerSecond, 1.f);
  _obstacleScanner = Scanner(object(), LayerMask::Of(Layers::Obstacles), ObstacleScanAhead, ScansPerSecond, 1.f);
  _obstacleScanner.rangeBehind = 1.f;

  _fsm = StateMachine(State::Chase, this);
  _fsm.AddState(State::Chase, &Squid::ChaseSteps, State::Chase);
  _fsm.AddState(State::Retreat, &Squid::RetreatSteps);
  // Frost always thaws into Chase, even for a squid that was on its way home. The transition below
  // is what sends it back to Retreat, if ShouldRetreat still holds.
  _fsm.AddState(State::Frozen, &Squid::FreezeSteps, State::Chase);
  _fsm.AddTransition(State::Chase, &Squid::ShouldRetreat, State::Retreat);
  // Sprites placed on the carry positions are hidden once, before any citizen hangs there, so the
  // victims' own sprites are not touched.
  for (const Ref<SceneObject>& carry : carryPositions) {
    for (const Ref<SpriteRenderer>& sprite : carry->GetComponentsInChildren<SpriteRenderer>(true))
      sprite->setEnabled(false);
  }
}

void Squid::OnEnable() {
  Enemy::OnEnable();
  _isGrabbing = false;
  _flyAltitude = baseAltitude;
  _waveTargetOffset = Random::Range(-10.f, 2.f);
  _posSync->setEnabled(true);
  _fsm.GoToState(State::Chase);
  _damageable->OnDeath.Subscribe(this, &Squid::HandleOnDeath);
  // Taken back in OnDisable and not at death, so a dead squid is still counted until its body is
  // switched off.
  Count(Stat::Squids, 1);
  FlashSpawn();
}

// Undoes GoLimp for a body that is used again: upright, unable to spin, slowed by drag and at its
// living size.
void Squid::OnRemoteSpawn() {
  Enemy::OnRemoteSpawn();
  setRotation(0.f);
  _rigidbody->freezeRotation = true;
  _rigidbody->drag = FlyingDrag;
  _physicalCollider->setRadius(_originalRadius);
}

void Squid::OnDisable() {
  Enemy::OnDisable();
  _damageable->OnDeath.Unsubscribe(this, &Squid::HandleOnDeath);
  Count(Stat::Squids, -1);
}

void Squid::OnUpdate() {
  _flyTimeout -= Time::deltaTime();
  if (!IsDead()) {
    if (!ShouldPlayerControl()) _fsm.Update();
    if (ShouldGrabCitizen()) GrabCitizen();
    const float rise = _rigidbody->velocity().y;
    // Half the vertical speed is added to look half a second ahead. With a wanted height of 3.5, a
    // squid at 3.2 rising at 1 is expected at 3.7 and does not flap; at 3.9 but sinking at 1 it is
    // expected at 3.4 and flaps early.
    if (_flyTimeout <= 0.f && _flyAltitude > y() + rise / 2.f && _fsm.current() != int(State::Frozen))
      _flap = StartTask(FlyUp());
    _animator->SetFloat(APVerticalSpeed, rise);
  }
  if (!ShouldPlayerControl()) _fsm.StepCoroutine();
}

Task Squid::FlyUp() {
  // The pause is counted from the start of the flap, so it must include the flap itself. With the
  // defaults that is 0.6 + 0.4 = 1 second, and OnUpdate cannot start a second flap on top of the
  // first.
  _flyTimeout = flyDuration + flyCooldown;
  for (float elapsed = 0.f; elapsed < flyDuration && !IsDead(); elapsed += Time::fixedDeltaTime()) {
    co_yield Task::FixedStep();
    // Multiplying by the mass makes the lift an acceleration: by default 5.5 for 0.6 seconds, or
    // 3.3 units per second gained before gravity and drag, whatever the body weighs.
    _rigidbody->AddForce({0.f, flyLift * _rigidbody->mass});
  }
}

// Hunting

StateMachine::Steps Squid::ChaseSteps() {
  if (TryToSwoopAt(GetClosestTarget())) {
    co_yield StateMachine::WaitForSeconds(SwoopLeg);
    co_return;
  }
  const float campfire = Managers::Inst()->dominion->campfirePosition;
  // A swoop may have left the height at a citizen's level; without this the squid would cruise on
  // that low.
  _flyAltitude = baseAltitude;
  _mover->SetGoalNoSkein(campfire, moveSpeed * GetWaveSpeedMultiplier(campfire, waveType, _waveTargetOffset));
  co_yield StateMachine::WaitForSeconds(CruiseLeg);
}

// Offers just the nearest exposed citizen. If TryToSwoopAt turns that one down, the pass cruises
// and does not try the next.
Ref<Character> Squid::GetClosestTarget() {
  const Ref<SceneObject> nearest =
      Util::FindClosest(x(), _citizenScanner.GetAll(), [](Ref<SceneObject> citizen) { return !IsUnderRoof(*citizen); });
  return nearest ? nearest->GetComponent<Character>() : nullptr;
}

bool Squid::TryToSwoopAt(Ref<Character> target) {
  if (!target || !target->CanBeGrabbedNow()) return false;
  const Ref<SceneObject> obstacle = _obstacleScanner.GetAny();
  // With a wall at 10, a citizen at 10.6 is left alone and one at 11.5 may be attacked.
  if (obstacle && std::abs(obstacle->x() - target->x()) < ShelterRange) return false;

  // A wall in between keeps the squid high until it is past. From 5, with a wall at 8 and a
  // citizen at 12, it holds the base altitude; once beyond 8, a later pass lowers it to the
  // citizen's height.
  _flyAltitude = obstacle && Util::Between(obstacle->x(), x(), target->x()) ? baseAltitude : target->y();
  // Set for the next pass; the pass does not wait on it.
  (void)_mover->SetGoal(target->object(), moveSpeed);
  return true;
}

bool Squid::ShouldGrabCitizen() {
  if (_isGrabbing || IsFull()) return false;
  // The corners are given in the squid's own space, so the reach moves and turns with the body.
  const Ref<Collider> touched = Physics::OverlapArea(TransformPoint(Vector3(hitBox.min(), 0.f)),
                                                     TransformPoint(Vector3(hitBox.max(), 0.f)), _citizenLayer);
  const Ref<Character> citizen = touched ? touched->GetComponent<Character>() : nullptr;
  if (!citizen || !citizen->CanBeGrabbedNow() || IsUnderRoof(*citizen)) return false;
  // This is how the find is handed to GrabCitizen, which must therefore run straight after a true
  // answer.
  _collidingCharacter = citizen;
  return true;
}

void Squid::GrabCitizen() {
  if (IsFull() || !_collidingCharacter) return;
  _grabTarget = _collidingCharacter->Grab();
  // Grab may yield nobody. Leaving before any field is set keeps the hands free for another try.
  if (!_grabTarget) return;
  _isGrabbing = true;
  _victims.push_back(_grabTarget);
  _grabTarget->object()->SetParent(hands);
  PlayTrigger(APAttack);
}

void Squid::OnAnimGrabComplete() {
  if (IsDead() || !enabled()) return;
  // Emptying the field means that a repeated event cannot stow the same citizen twice.
  const Ref<Character> target = std::exchange(_grabTarget, nullptr);
  if (target && !_victims.empty()) {
    // GrabCitizen has already added the target to the list, hence the minus one: with one victim
    // aboard it goes to position 0.
    StartTask(FinalizeGrab(target, carryPositions.at(_victims.size() - 1)));
  } else {
    // The target was dropped before the animation got here. Without this reset ShouldGrabCitizen
    // would refuse for good.
    _isGrabbing = false;
  }
}

Task Squid::FinalizeGrab(Ref<Character> target, Ref<SceneObject> carryPosition) {
  // Asked again after each frame, because the citizen may be released or despawned while it is
  // being moved.
  const auto isHeld = [&] { return target && target->activeInHierarchy() && target->grabbed(); };
  target->object()->SetParent(carryPosition);
  const Vector3 start = target->localPosition();
  for (float elapsed = 0.f; elapsed < StowTime && isHeld(); elapsed += Time::deltaTime()) {
    target->setLocalPosition(Mathf::Lerp(start, {}, elapsed / StowTime));
    co_yield Task::NextFrame();
  }
  // The loop ends before the blend reaches its end, so the last bit is set outright.
  if (isHeld()) target->setLocalPosition({});
  _isGrabbing = false;
}

void Squid::DropVictims() {
  _grabTarget = nullptr;
  // The list is emptied before anyone is released, so whatever a release sets off already sees a
  // squid without cargo.
  for (const Ref<Character>& victim : std::exchange(_victims, {})) LetGo(victim);
}

void Squid::LetGo(Ref<Character> victim) {
  // A victim that no longer hangs from this squid has been moved by something else and must not be
  // pulled about again.
  if (!victim || !victim->object()->IsChildOf(object())) return;
  victim->object()->SetParent(parent());
  victim->Release();
}

// Going home

bool Squid::ShouldRetreat() const {
  return shouldRetreat || IsFull() || std::abs(x() - Managers::Inst()->dominion->campfirePosition) < TurnBackRange;
}

StateMachine::Steps Squid::RetreatSteps() {
  AttackDone();
  PassThroughWalls(_physicalCollider);

  Ref<Portal> portal;
  // The portal is looked up anew each second, since it can fall on the way. The loop ends either
  // with a portal within diving range or with none at all, and the branch below depends on that.
  while ((portal = Managers::Inst()->dominion->ClosestSpawnerOnSameSideOfCampfire(object()))) {
    _mover->SetGoalNoSkein(portal->x(), moveSpeed);
    if (std::abs(portal->x() - x()) < DiveRange) break;
    co_yield StateMachine::WaitForSeconds(1.f);
  }
  if (portal) {
    _flyAltitude = Util::GroundY;
    portal->OpenWithDelayedClose();
  } else {
    _flyAltitude = EscapeAltitude;
    co_yield StateMachine::WaitForSeconds(EscapeTime);
  }
  StartTask(Despawn());
}

Task Squid::Despawn() {
  // The fade is twice as long as the wait, so the squid disappears when it is half done.
  _spriteFX->FadeOverlay(spawnOverlayColor, 2.f * VanishTime);
  co_yield Task::Seconds(VanishTime);
  // Killed while fading, it has already dropped its victims in HandleOnDeath; going on would
  // remove the body under the death handling.
  if (IsDead()) co_return;
  if (gooSpawner) gooSpawner->Spawn();
  for (const Ref<Character>& victim : std::exchange(_victims, {})) {
    if (victim && victim->object()->IsChildOf(object())) Pool::DespawnOrDestroy(victim->object());
  }
  Pool::DespawnOrDestroy(object());
}

// Frost and death

void Squid::OnFreeze(float freezeDuration, Color freezeColor) {
  // A second freeze during a thaw is ignored and does not prolong the first.
  if (_thaw || IsDead() || !activeInHierarchy()) return;
  Enemy::OnFreeze(freezeDuration, freezeColor);
  // A flap still running would go on lifting the frozen body.
  StopTask(_flap);
  // The handle must be set before the Frozen steps run, because they last only as long as it does.
  _thaw = StartTask(Thaw(freezeDuration, freezeColor, 0.f, false));
  _fsm.GoToState(State::Frozen);
}

StateMachine::Steps Squid::FreezeSteps() {
  _mover->Stop();
  _rigidbody->Halt();
  while (_thaw) co_yield StateMachine::NextFrame();
  if (!IsDead()) _flap = StartTask(FlyUp());
}

void Squid::HandleOnDeath() {
  DropVictims();
  _posSync->setEnabled(false);
  GoLimp();
  _flyAltitude = 0.f;
  Count(Stat::KilledEnemies, 1);
  if (const Ref<Persistent> persistent = GetComponent<Persistent>()) persistent->DontPersistInstance();
  ReleaseDriver();
}

/// Each peer lets it tumble by its own physics.
void Squid::GoLimp() {
  _mover->Stop();
  _rigidbody->setKinematic(false);
  _rigidbody->freezeRotation = false;
  _rigidbody->drag = 0.f;
  _physicalCollider->setRadius(deadRadius);
}

void Squid::SetAnimation(int animCode) {
  // The death animation code is also the signal to tumble. Synced positions must stop with it, or
  // they would drag the body away from its own fall.
  if (animCode == Damageable::APDie) {
    GoLimp();
    _posSync->disableUntilEnable = true;
  }
  _animator->SetTrigger(animCode);
}

// A driving player, and saves

void Squid::AssumeControl(int playerId, Ref<IUnitController> unitController) {
  Enemy::AssumeControl(playerId, unitController);
  // The state machine rests while a player drives, so a height left over from a swoop would
  // otherwise stay.
  _flyAltitude = baseAltitude;
}

void Squid::ReleaseControl() {
  DropVictims();
  Enemy::ReleaseControl();
}

void Squid::UpdateActionState(int direction, bool, bool, bool, bool) { Steer(direction, moveSpeed); }

void Squid::UpdatePayState(bool payKey, bool payKeyDown, bool) {
  // The press lets go of the citizen caught first. A press with no cargo, or a key held down,
  // pushes the squid downwards.
  if (payKeyDown && !_victims.empty()) {
    const Ref<Character> victim = _victims.front();
    _victims.erase(_victims.begin());
    LetGo(victim);
    // The citizen is still within reach of the hands, and without the grace time the next update
    // could catch it again.
    if (victim) victim->MakeUngrabbable(ReleasedGraceTime);
  } else if (payKey) {
    _rigidbody->AddImpulse({0.f, -flyDescent * _rigidbody->mass * Time::deltaTime()});
  }
}

SavedRecord Squid::RetrieveData() {
  // Those that are gone, or that the island does not keep, are let go of here.
  std::erase_if(_victims, [](const Ref<Character>& victim) { return !PersistentLink(victim).IsNotNull(); });
  SquidData data{BaseData(), _fsm.current(), {}};
  for (const Ref<Character>& victim : _victims) data.victims.push_back(PersistentLink(victim));
  return data;
}

void Squid::ApplyData(const SavedRecord& record) {
  const auto data = record.As<SquidData>();
  ApplyBaseData(data);
  for (const PersistentLink& link : data.victims) {
    if (const Ref<Character> victim = link.GetComponent<Character>(); victim && !IsFull()) _victims.push_back(victim);
  }
  // Runs after the links are resolved: a citizen hanging from the squid but not in the list could
  // never be dropped or counted, so it is removed.
  for (const Ref<Character>& carried : GetComponentsInChildren<Character>()) {
    if (std::ranges::find(_victims, carried) == _victims.end()) Pool::DespawnOrDestroy(carried->object());
  }
  // Retreat alone is resumed. A squid saved in frost starts over in Chase, as no thaw is running
  // for it.
  if (data.state == int(State::Retreat)) _fsm.GoToState(State::Retreat);
}
