/*
 * Runs a keeper who wanders about his stable, or the campfire if he has none, and fights when his
 * scanner finds an enemy. The tie to a stable is held on both sides, in currentStable and in the
 * farmhouse's list, so joining goes through AssignToStable and leaving must clear both. The state
 * machine chooses between Idle and Attack; within Attack, attackState follows the raising of the
 * fork, and it waits for an animation event to move from Readying to Ready. Animations go through
 * AnimationSync, because the component is switched off where there is no world authority.
 */
#include "buildings/farms/stable_keeper.h"

#include "buildings/farms/farmhouse.h"
#include "citizens/habits/bearings.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "common/units/require.h"
#include "common/units/target_cacher.h"
#include "common/units/util.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "units/damageable.h"

REFLECT(StableKeeper, Component) {
  FIELD(walkSpeed);
  FIELD(stableIdleDistance);
  FIELD(campfireIdleDistance);
  FIELD(enemySightRange);
  FIELD(attackRange);
  FIELD(attackCooldown);
  FIELD(attackSuccessProbability);
  FIELD(attackDamage);
  FIELD(attackDamageForce);
  FIELD(maxNumHitEnemies);
  METHOD(OnAnimAttackReady);
}

REFLECT(StableKeeperSaveData) { FIELD(stable); }

ENUM_NAMES(StableKeeper::State, Idle, Attack);
ENUM_NAMES(StableKeeper::AttackState, None, Readying, Ready, Attacking);

namespace {

constexpr int APAttack = Animator::StringToHash("Attack");
constexpr int APReadyAttack = Animator::StringToHash("ReadyAttack");
constexpr FloatRange kIdlePause{4.f, 10.f};
constexpr float kHesitation = 0.1f;
constexpr float kScansPerSecond = 10.f;
constexpr float kScanHeight = 2.f;
constexpr int kMostHitColliders = 20;

// Gives null once the managers are gone, so callers must test it.
Ref<TargetCacher> Targets() { return Managers::InstExists() ? Managers::Inst()->targetCache : nullptr; }

}  // namespace

// ---- Its life

void StableKeeper::OnCreate() {
  mover = Require::Component<Mover>(this);
  animator = Require::Component<Animator>(this);
  animSync = Require::Component<AnimationSync>(this);
  damageable = Require::Component<Damageable>(this);
  enemyScanner = Scanner(object(), LayerMask::Of(Layers::Enemies), enemySightRange, kScansPerSecond, kScanHeight, true);
  enemyScanner.SetTags({Tags::Troll, Tags::Enemy});
  fsm = StateMachine(State::Idle, this, false, [this](int from, int) { OnChangeState(static_cast<State>(from)); });
  fsm.AddState(State::Idle, &StableKeeper::Idle, State::Idle);
  fsm.AddState(State::Attack, &StableKeeper::Attack, State::Idle);
  fsm.AddTransition(State::Idle, &StableKeeper::ShouldAttack, State::Attack);
  // The client only plays what the host sends.
  if (!NetworkBigBoss::HasWorldAuth()) setEnabled(false);
}

void StableKeeper::OnEnable() {
  Bearings::Realm().AddStableKeeper(this);
  if (const Ref<Farmhouse> stable = GetClosestStable()) AssignToStable(stable);
  // Zero lets him strike as soon as the fork is up, with no cooldown carried over from before he
  // was disabled.
  nextAttackTime = 0.f;
  attackState = AttackState::None;
  fsm.GoToState(State::Idle);
  if (const Ref<TargetCacher> targets = Targets()) targets->RegisterPriorityTarget(damageable);
}

void StableKeeper::OnDisable() {
  if (!Bearings::HasRealm()) return;
  if (const Ref<TargetCacher> targets = Targets()) targets->DeregisterPriorityTarget(damageable);
  // He leaves the realm before the stable looks for a replacement, so the search should not come
  // upon him again.
  Bearings::Realm().RemoveStableKeeper(this);
  // When the main scene is not active, the stable is left as it is, with no steed freed and no new
  // keeper sought.
  if (!ProgramDirector::IsMainSceneActive() || !currentStable) return;
  const Ref<Farmhouse> stable = std::exchange(currentStable, nullptr);
  // His place must be given up first, since TryFetchStableKeeper does nothing while the stable is
  // full.
  stable->RemoveStableKeeper(this);
  stable->TryFetchStableKeeper();
}

void StableKeeper::OnUpdate() {
  fsm.Update();
  fsm.StepCoroutine();
}

// ---- Its stable

Ref<Farmhouse> StableKeeper::GetClosestStable() const {
  return Util::FindClosest(x(), Bearings::Realm().GetFarmHouses(),
                           [](const Ref<Farmhouse>& house) { return house->isStable && house->CanAddStableKeeper(); });
}

// A keeper who already has a stable is not moved, so whoever reassigns him must first clear the
// old tie. Refusal is silent; TryFetchStableKeeper checks IsAssignedToStable to learn the outcome.
void StableKeeper::AssignToStable(Ref<Farmhouse> stable) {
  if (currentStable || !stable || !stable->isStable || !stable->CanAddStableKeeper()) return;
  currentStable = stable;
  stable->AddStableKeeper(this);
}

// ---- Its days

StateMachine::Steps StableKeeper::Idle() {
  const float centre = currentStable ? currentStable->x() : Bearings::Realm().campfirePosition;
  const float reach = currentStable ? stableIdleDistance : campfireIdleDistance;
  // For a stable at 20 with stableIdleDistance 4, the goal lies between 16 and 24. The pause that
  // follows runs from the moment he sets out, not from his arrival.
  mover->SetGoalNoSkein(centre + Random::Range(-reach, reach), walkSpeed);
  co_yield StateMachine::NextFrame();
  co_yield StateMachine::WaitForSeconds(kIdlePause.Random());
}

StateMachine::Steps StableKeeper::Attack() {
  mover->Stop();
  while (true) {
    // Looked up again on each turn of the loop, because the enemy may be gone after any of the
    // waits. Finding none is the only way out.
    const Ref<SceneObject> enemy = enemyScanner.GetClosest();
    if (!enemy) co_return;
    mover->SetDirection(enemy->x() < x() ? -1 : 1);
    switch (attackState) {
      case AttackState::None:
      // Attacking is met here after a strike's cooldown, so the fork has to be raised anew for
      // each blow.
      case AttackState::Attacking:
        ShowReady(true);
        attackState = AttackState::Readying;
        co_yield StateMachine::NextFrame();
        continue;
      // Only OnAnimAttackReady moves him on from here.
      case AttackState::Readying: co_yield StateMachine::NextFrame(); continue;
      case AttackState::Ready: break;
    }
    // He does not chase: with the fork raised he stays where he is until the cooldown is over and
    // the enemy is closer than attackRange.
    if (Time::time() <= nextAttackTime || std::abs(enemy->x() - x()) >= attackRange) {
      co_yield StateMachine::NextFrame();
      continue;
    }
    mover->Stop();
    attackState = AttackState::Attacking;
    // A failed roll only delays the blow by a tenth of a second. With a probability of 0.7, about
    // three strikes in ten come late.
    if (Random::Value() > attackSuccessProbability) co_yield StateMachine::WaitForSeconds(kHesitation);
    Strike();
    co_yield StateMachine::WaitForSeconds(attackCooldown);
  }
}

void StableKeeper::Strike() {
  animSync->SetAndSendAnimationTrigger(animator, APAttack);
  // The box starts at his own position and stretches attackRange forward and 1 up, so it covers
  // the same distance as the range test in Attack.
  DoDamageArea({0.f, 0.f, attackRange, 1.f}, attackDamage, attackDamageForce);
  ShowReady(false);
  nextAttackTime = Time::time() + attackCooldown;
}

void StableKeeper::ShowReady(bool ready) { animSync->SetAndSendAnimationBool(animator, APReadyAttack, ready); }

void StableKeeper::OnAnimAttackReady() {
  // An event can arrive when he is no longer raising the fork, for example after the fight has
  // ended. Accepting it would mark him Ready out of turn.
  if (attackState != AttackState::Readying)
    return Log::Error(this, "Got OnAnimAttackReady when in invalid attack state {0}", attackState);
  attackState = AttackState::Ready;
}

// Leaving a fight at any point lowers the fork and forgets how far it was raised, so the next
// fight starts from None.
void StableKeeper::OnChangeState(State from) {
  if (from != State::Attack) return;
  attackState = AttackState::None;
  ShowReady(false);
}

void StableKeeper::DoDamageArea(Rect hitBox, int damage, Vector2 force) {
  // The box reaches the way he faces.
  const Vector3 a = TransformPoint({hitBox.xMin(), hitBox.yMin(), 0.f});
  // When he is mirrored, the far corner comes out to the left of the near one, so the corners are
  // put in order below. At x 10, facing left with a reach of 2, they are 10 and 8, and the area
  // runs from 8 to 10.
  const Vector3 b = TransformPoint({hitBox.xMax(), hitBox.yMax(), 0.f});
  // One buffer serves every keeper, and entries from count onwards may be left over from an
  // earlier blow.
  static std::array<Ref<Collider>, kMostHitColliders> sharedHitColliders;
  static const LayerMask sharedEnemiesLayer = LayerMask::Of(Layers::Enemies);
  const int count =
      Physics::OverlapArea({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)},
                           sharedEnemiesLayer, sharedHitColliders);
  const Vector3 scale = localScale();
  int hit = 0;
  for (int index = 0; index < count && hit < maxNumHitEnemies; ++index) {
    const Ref<Collider> collider = sharedHitColliders[index];
    const Ref<Damageable> target = collider ? collider->GetComponent<Damageable>() : nullptr;
    // Targets that a knight's blow does not hurt are passed over without using up one of the
    // maxNumHitEnemies.
    if (!target || !target->IsDamagedBy(DamageSource::Knight)) continue;
    // Scaling the force by his own scale turns the push the way he faces.
    target->ReceiveDamage(damage, object(), DamageSource::Knight, {force.x * scale.x, force.y * scale.y});
    ++hit;
  }
}

// ---- The save

SavedRecord StableKeeper::RetrieveData() { return StableKeeperSaveData{PersistentLink(currentStable)}; }

void StableKeeper::ApplyData(const SavedRecord& record) {
  const Ref<Farmhouse> stable = record.As<StableKeeperSaveData>().stable.GetComponent<Farmhouse>();
  // With no stable in the save, he keeps the one he took when he was enabled.
  if (!stable || stable == currentStable) return;
  // The one saved wins over the nearest, which it took when it was enabled.
  if (const Ref<Farmhouse> nearest = std::exchange(currentStable, nullptr)) nearest->RemoveStableKeeper(this);
  // The old tie had to be cut above, since AssignToStable turns away a keeper who still has a
  // stable.
  AssignToStable(stable);
}
