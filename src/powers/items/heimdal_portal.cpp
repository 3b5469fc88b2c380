/*
 * Moves units between two linked portals and runs each portal's sounds, closing and effects. A
 * trigger hit reaches OnTriggerEnter, which on the peer with world authority tests the unit with
 * Admits, then lets it pass either because the far end is nearer its goal or because a player
 * drives it and the gate is open, and hands it to Teleport. Closing runs apart from this: a
 * delayed task sets the animator's trigger, and OnAnimCloseComplete destroys the object.
 */
#include "powers/items/heimdal_portal.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "monarch/controllable.h"
#include "net/network_big_boss.h"
#include "net/sync/position_sync.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"

REFLECT(HeimdalPortal, Component) {
  FIELD(_teleportEntranceEffectPrefab);
  FIELD(_teleportExitEffectPrefab);
  FIELD(_teleportOffset);
  FIELD(_playerPassCooldown);
  FIELD(_canTeleportPlayer);
  FIELD(_canTeleportWildlife);
  FIELD(_portalStartSound);
  FIELD(_portalLoopSound);
  FIELD(_portalEndSound);
  METHOD(PlayPortalAmbience);
  METHOD(OnAnimCloseComplete);
  METHOD(StartPlayerPassCooldown);
}

namespace {

constexpr int APClosePortal = Animator::StringToHash("ClosePortal");
/// How far below a unit's position its teleport effects appear.
constexpr float UNIT_SPRITE_OFFSET_Y = 0.375f;
constexpr float ExitEffectDelay = 0.2f;
constexpr float AmbienceFadeSeconds = 0.3f;

}  // namespace

void HeimdalPortal::OnCreate() {
  _collider = GetComponent<Collider>();
  _animator = GetComponent<Animator>();
  if (!_collider || !_animator) throw std::runtime_error("A Heimdal portal needs a collider and an animator");
  // A new portal has no partner, so this switches its collider off until it is linked; the
  // collider must have been fetched first.
  setOtherPortal(nullptr);
}

void HeimdalPortal::OnDestroy() {
  setOtherPortal(nullptr);
  OnPortalClosing(this);
}

// Links this end alone, so a working pair needs one call on each portal. Passing null unlinks it
// and turns the collider off.
void HeimdalPortal::setOtherPortal(Ref<HeimdalPortal> other) {
  _otherPortal = other;
  if (_collider) _collider->setEnabled(bool(other));
}

void HeimdalPortal::CloseInSeconds(float seconds) {
  // The latest call wins: a pending close is dropped, so asking for 5 seconds and then for 1
  // closes after 1.
  StopTask(_closeCoroutine);
  if (!activeInHierarchy()) return;
  _closeCoroutine = StartTask(CloseAfterSeconds(seconds), "CloseAfterSeconds");
}

Task HeimdalPortal::CloseAfterSeconds(float seconds) {
  if (seconds > 0.f) co_yield Task::Seconds(seconds);
  _animator->SetTrigger(APClosePortal);
  _closeCoroutine = nullptr;
}

void HeimdalPortal::StartPlayerPassCooldown() {
  _passable = false;
  if (activeInHierarchy()) StartTask(EnablePlayerPassageAfter(_playerPassCooldown), "EnablePlayerPassageAfter");
}

Task HeimdalPortal::EnablePlayerPassageAfter(float /*waitTime*/) {
  co_yield Task::Seconds(_playerPassCooldown);
  _passable = true;
}

void HeimdalPortal::PlayPortalAmbience() {
  // The loop emitter doubles as the "already playing" mark, so a repeated call does not stack a
  // second loop.
  if (_portalLoopEmitter) return;
  if (_portalStartSound) _portalStartSound->Play(position());
  if (_portalLoopSound) _portalLoopEmitter = _portalLoopSound->PlayLooped(object());
}

void HeimdalPortal::StopPortalAmbience() {
  if (!_portalLoopEmitter) return;
  // The member is emptied as the fade begins, so a second stop, such as the one from OnDisable,
  // returns early and does not repeat the end sound.
  std::exchange(_portalLoopEmitter, nullptr)->FadeOut(AmbienceFadeSeconds);
  if (_portalEndSound) _portalEndSound->Play(position());
}

bool HeimdalPortal::Admits(const Mover& unit) const {
  // A unit at rest is not sent through, even when it overlaps the trigger.
  if (Mathf::Approximately(unit.Speed(), 0.f)) return false;
  if (unit.CompareTag(Tags::Player) && !_canTeleportPlayer) return false;
  if (unit.CompareTag(Tags::Wildlife) && !_canTeleportWildlife) return false;
  if (unit.CompareTag(Tags::Ghost)) return false;
  // A unit that the other peer moves is not ours to move.
  const Ref<PositionSync> sync = unit.GetComponent<PositionSync>();
  return !sync || sync->shouldSendSync;
}

// Compares distances along x from the goal, or from the campfire when the unit has no goal, or
// from 0 without either. With the goal at 0, a unit at 10 and the far end at 4, 4 < 10 lets it
// pass; once at 4, the way back gives 10 < 4, so it is not returned. Needs a partner, which
// OnTriggerEnter has checked.
bool HeimdalPortal::IsShortCutFor(const Mover& unit) const {
  float goalX = 0.f;
  if (unit.goalMode != Mover::GoalMode::Off) {
    goalX = unit.GetGoal().x;
  } else if (Managers::InstExists() && Managers::Inst()->dominion) {
    goalX = Managers::Inst()->dominion->campfirePosition;
  }
  return std::abs(_otherPortal->x() - goalX) < std::abs(unit.x() - goalX);
}

void HeimdalPortal::OnTriggerEnter(Ref<Collider> other) {
  if (!_otherPortal || !NetworkBigBoss::HasWorldAuth() || !other) return;
  const Ref<Mover> mover = other->GetComponentInParent<Mover>();
  if (!mover || !Admits(*mover)) return;
  const Ref<IUnitControllable> controllable = mover->GetComponent<IUnitControllable>();
  const bool driven = controllable && controllable->PlayerId != -1;
  const bool gate = driven && _passable;
  // A driven unit goes where its player wants, so only the gate lets it through.
  const bool toward = IsShortCutFor(*mover) && !driven;
  if (!toward && !gate) return;
  if (gate) {
    // Both gates shut before the move, because arriving at the far end can set off its trigger
    // too.
    StartPlayerPassCooldown();
    _otherPortal->StartPlayerPassCooldown();
  }
  Teleport(mover->object());
}

void HeimdalPortal::Teleport(Ref<SceneObject> unit) {
  const Vector3 entry = unit->position();
  Vector3 exit = entry;
  exit.x = _otherPortal->x();
  // The offset follows the sign of the unit's x scale: with the far end at 20 and an offset of 1,
  // a scale of 1 comes out at 21 and a scale of -1 at 19.
  if (unit->CompareTag(Tags::Player) || unit->CompareTag(Tags::Wildlife))
    exit.x += _teleportOffset * unit->localScale().x;
  unit->setPosition(exit);
  // Sent after the move, so that it carries the new place.
  if (const Ref<PositionSync> sync = unit->GetComponent<PositionSync>()) sync->SendFullPos(true);
  const Ref<SceneObject> parent = unit->parent();
  StartTask(SpawnTeleportEffect(_teleportEntranceEffectPrefab, Vector3(x(), entry.y - UNIT_SPRITE_OFFSET_Y, entry.z),
                                parent, 0.f));
  StartTask(SpawnTeleportEffect(_teleportExitEffectPrefab, Vector3(exit.x, exit.y - UNIT_SPRITE_OFFSET_Y, exit.z),
                                parent, ExitEffectDelay));
}

Task HeimdalPortal::SpawnTeleportEffect(Ref<Animator> effect, Vector3 effectPosition, Ref<SceneObject> effectParent,
                                        float delaySeconds) {
  if (delaySeconds > 0.f) co_yield Task::Seconds(delaySeconds);
  if (effect) Pool::Spawn(effect, effectPosition, 0.f, effectParent);
}
