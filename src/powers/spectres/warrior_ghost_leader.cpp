/*
 * Drives a spectral fighter through a small state machine: he stands, follows the monarch or
 * charges a foe that comes near. Each update fetches archers, scans for a foe into _enemy, lets
 * the machine choose by it, starts a slash when one is due and steps the running state last. The
 * slash runs beside the machine as a task of its own, held apart from the next by _cooldown and
 * ended by StopSlashing. Online without world authority, the component switches itself off in
 * OnEnable.
 */
#include "powers/spectres/warrior_ghost_leader.h"

#include "citizens/character.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "common/units/target_cacher.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/trail_renderer.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "powers/spectres/warrior_ghost.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "units/damage_source.h"
#include "units/damageable.h"

ENUM_NAMES(WarriorGhostLeader::State, Stand, FollowPlayer, Charge);

REFLECT(WarriorGhostLeader, HelsGhost) {
  FIELD(_awarenessRange);
  FIELD(_maxPlayerDistance);
  FIELD(_maxChaseDistance);
  FIELD(_slashRange);
  FIELD(_slashCooldown);
  FIELD(_attackDamage);
  FIELD(_hitBox);
  FIELD(_maxArchers);
  FIELD(_trail);
  METHOD(StopSlashing);
}

namespace {

constexpr int APSlash = Animator::StringToHash("Slash");
constexpr int APBlock = Animator::StringToHash("Block");
constexpr int APRally = Animator::StringToHash("Rally");
constexpr int APDie = Animator::StringToHash("Die");
constexpr int ASSlash = Animator::StringToHash("Slash");
constexpr float AppearSeconds = 3.5f;
constexpr float ArcherFetchInterval = 10.f;
constexpr float ArcherFetchRange = 10.f;
constexpr float SlashPause = 0.5f;
constexpr float BlockPause = 1.f;
constexpr int MaxHitsPerFrame = 4;

bool IsFoe(const Ref<Damageable>& target) { return target && target->IsDamagedBy(DamageSource::Knight); }

// Null once the managers are gone, so that OnDisable can still run while a scene is torn down.
Ref<TargetCacher> Targets() { return Managers::InstExists() ? Managers::Inst()->targetCache : nullptr; }

}  // namespace

void WarriorGhostLeader::OnCreate() {
  if (_trail) _trail->setEnabled(false);
  HelsGhost::OnCreate();
  _enemyScanner = Scanner(object(), LayerMask::Of(Layers::Enemies), _awarenessRange, 30.f, 1.f, true);
  _enemyScanner.rangeBehind = _awarenessRange;
  _fsm = StateMachine(State::Stand, this);
  _fsm.AddState(State::Stand);
  _fsm.AddState(State::FollowPlayer, &WarriorGhostLeader::FollowPlayer, State::Stand);
  _fsm.AddState(State::Charge, &WarriorGhostLeader::Charge, State::Stand);
  // No transition leads out of Charge: its steps end by themselves, for instance when the foe is
  // lost or the monarch is too far off.
  _fsm.AddTransition(State::FollowPlayer, &WarriorGhostLeader::ShouldCharge, State::Charge);
  _fsm.AddTransition(State::Stand, &WarriorGhostLeader::ShouldFollowPlayer, State::FollowPlayer);
  _fsm.AddTransition(State::Stand, &WarriorGhostLeader::ShouldCharge, State::Charge);
  FollowAuthority();
}

void WarriorGhostLeader::OnEnable() {
  if (NetworkBigBoss::IsOnline() && !NetworkBigBoss::HasWorldAuth()) {
    setEnabled(false);
    return;
  }
  Appear(AppearSeconds);
  if (_trail) _trail->setEnabled(false);
  _fsm.GoToState(State::Stand);
  if (_damageable) _damageable->OnReceiveDamage.Subscribe(this, &WarriorGhostLeader::HandleOnReceiveDamage);
  if (_character && _character->spriteFX) _character->spriteFX->setOverlayAlpha(0.f);
  if (const Ref<TargetCacher> targets = Targets(); targets && _damageable) targets->RegisterPriorityTarget(_damageable);
}

void WarriorGhostLeader::OnDisable() {
  if (_damageable) _damageable->OnReceiveDamage.Unsubscribe(this, &WarriorGhostLeader::HandleOnReceiveDamage);
  DetachArchers();
  if (const Ref<TargetCacher> targets = Targets(); targets && _damageable) {
    targets->DeregisterPriorityTarget(_damageable);
  }
  HelsGhost::OnDisable();
}

void WarriorGhostLeader::OnUpdate() {
  if (_cooldown > 0.f) _cooldown -= Time::deltaTime();
  FetchArchers();
  // A dead leader returns before StepCoroutine, so a follow or charge that was running gets no
  // further step.
  if (!_damageable || _damageable->isDead || _damageable->hitPoints() < 1) return;
  if (!_character || !_character->inert) {
    IsEnemyNearby();
    _fsm.Update();
    if (ShouldSlash()) StartTask(Slash(), "Slash");
  }
  // Outside the inert check, so the running state goes on while he is inert, with the _enemy of
  // the last scan.
  _fsm.StepCoroutine();
}

void WarriorGhostLeader::FetchArchers() {
  // With a limit of 4 and 3 archers in the set, one more is asked for. The stamp starts at zero,
  // so the first request comes only after ten seconds of game time.
  const int missing = _maxArchers - static_cast<int>(_archers.size());
  if (missing <= 0 || Time::time() - _lastArcherFetch <= ArcherFetchInterval) return;
  if (Managers::InstExists() && Managers::Inst()->dominion) {
    Managers::Inst()->dominion->FetchArchersForJob(object(), missing, ArcherFetchRange);
  }
  _lastArcherFetch = Time::time();
}

// Renews _enemy, which the transitions, both routines and Slash depend on; OnUpdate wants only
// that and drops the result. Only the closest find is judged: if it is no foe, _enemy is cleared
// even when a foe stands further off.
bool WarriorGhostLeader::IsEnemyNearby() {
  const Ref<SceneObject> closest = _enemyScanner.GetClosest();
  const Ref<Damageable> target = closest ? closest->GetComponent<Damageable>() : nullptr;
  _enemy = IsFoe(target) ? target : nullptr;
  return bool(_enemy);
}

// Also the test that ends Charge. With no foe or no Summoner the answer is yes at once. Otherwise
// either limit is enough: with limits of 10 and 6, a monarch 12 away turns him back even when the
// foe is 2 away.
bool WarriorGhostLeader::ShouldFollowPlayer() const {
  if (!_damageable || _damageable->hitPoints() < 1) return false;
  if (!_enemy || !Summoner) return true;
  if (std::abs(x() - Summoner->x()) > _maxPlayerDistance) return true;
  return std::abs(x() - _enemy->x()) > _maxChaseDistance;
}

bool WarriorGhostLeader::ShouldSlash() const {
  return !_harmless && _cooldown <= 0.f && IsFoe(_enemy) && std::abs(_enemy->x() - x()) < _slashRange;
}

StateMachine::Steps WarriorGhostLeader::FollowPlayer() {
  while (ShouldFollowPlayer()) {
    if (Summoner) _mover->SetGoalNoSkein(Summoner->x() + Summoner->localScale().x, _runSpeed);
    co_yield StateMachine::NextFrame();
  }
}

StateMachine::Steps WarriorGhostLeader::Charge() {
  while (!ShouldFollowPlayer() && _damageable->hitPoints() > 0 && _enemy) {
    _mover->SetGoal(_enemy->object(), _runSpeed, 0.f, Mover::OffsetMode::Distance);
    co_yield StateMachine::NextFrame();
  }
}

Task WarriorGhostLeader::Slash() {
  _cooldown = _slashCooldown;
  _mover->Pause(SlashPause);
  if (_animator.local() && _animator->HasState(ASSlash)) _animator->Play(ASSlash);
  if (NetworkBigBoss::IsOnline() && NetworkBigBoss::IsClientPresent()) _animator.SendCode(APSlash);
  if (_enemy) _mover->SetDirection(_enemy->x() < x() ? -1 : 1);

  std::unordered_set<Ref<SceneObject>> hitObjects;
  // Worked out once, after the turn: the struck area stays where the blow began, though he may
  // move during it.
  const Vector2 corner = Vector2(TransformPoint(Vector3(_hitBox.min(), 0.f)));
  const Vector2 opposite = Vector2(TransformPoint(Vector3(_hitBox.max(), 0.f)));
  static const LayerMask enemies = LayerMask::Of(Layers::Enemies);
  IsSlashing = true;
  while (IsSlashing) {
    std::array<Ref<Collider>, MaxHitsPerFrame> hits;
    const int count = Physics::OverlapArea(corner, opposite, enemies, hits);
    for (int i = 0; i < count; ++i) {
      const Ref<SceneObject> hit = hits[i] ? hits[i]->object() : nullptr;
      // An object is struck once per blow, however many of its colliders are in the area or frames
      // it stays there.
      if (!hit || !hitObjects.insert(hit).second) continue;
      const Ref<Damageable> target = hit->GetComponent<Damageable>();
      if (IsFoe(target)) target->ReceiveDamage(_attackDamage, object(), DamageSource::Knight);
    }
    co_yield Task::NextFrame();
  }
}

void WarriorGhostLeader::HandleOnReceiveDamage(int, Ref<SceneObject> damager, DamageSource) {
  _mover->Pause(BlockPause);
  _animator.Trigger(APBlock);
  if (damager) _mover->SetDirection(damager->x() > x() ? 1 : -1);
}

bool WarriorGhostLeader::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-registered already registered network component 'Knight'!");
}

void WarriorGhostLeader::StartDeathCountdown() {
  DetachArchers();
  HelsGhost::StartDeathCountdown();
}

void WarriorGhostLeader::DetachArchers() {
  // A copy, since an archer who leaves may call RemoveArcher and change _archers during the loop.
  const std::vector<Ref<WarriorGhost>> archers(_archers.begin(), _archers.end());
  for (auto archer = archers.rbegin(); archer != archers.rend(); ++archer) {
    if (*archer) (*archer)->RemoveFromKnight(false);
  }
}

void WarriorGhostLeader::KillUnit() {
  _animator.Trigger(APDie);
  // With no hit points left, OnUpdate stops short at its next call, whether or not isDead is set.
  if (_damageable) _damageable->setHitPoints(0);
  if (_mover) _mover->Stop();
}

void WarriorGhostLeader::SetAnimation(int animCode) {
  if (!_animator.local()) return;
  for (const int trigger : {APSlash, APBlock, APRally, APDie}) {
    // A trigger stays set until the animator uses it; one left over from before could still play
    // after this one.
    if (trigger != animCode) _animator->ResetTrigger(trigger);
  }
  _animator->SetTrigger(animCode);
}

void WarriorGhostLeader::GetSerializationData() { ByteBuffer::Write(_trail && _trail->enabled()); }

void WarriorGhostLeader::DeserializeFromData() {
  // Read even without a trail, so that the values after it in the buffer stay in step.
  const bool trailOn = ByteBuffer::Read<bool>();
  if (_trail) _trail->setEnabled(trailOn);
}
