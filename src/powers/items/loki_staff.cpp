/*
 * Turns the monarch into a copy of a nearby creature and back. While he is himself, the peer with
 * world authority picks a target at intervals; using the staff shows an effect, whose animation
 * event reaches OnLokiTransform through LokiAnimHelper. That puts on the disguise, and with world
 * authority also spawns the copy, gives the player control of it and starts the timer. The timer,
 * a cancel or a detransformation area all end in RevertToRuler, which is repeated on the other
 * peer by a call.
 */
#include "powers/items/loki_staff.h"

#include "citizens/habits/sounds.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "engine/physics/collider.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/sync/position_sync.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "world/cave/cave_helper.h"
#include "world/world.h"

ENUM_NAMES(LokiStaff::Form, Ruler, Character);

REFLECT(LokiStaff, ItemOfPower) {
  FIELD(_transformationDuration);
  FIELD(_awarenessSource);
  FIELD(_awarenessRange);
  FIELD(_awarenessHeight);
  FIELD(_selectionUpdateInterval);
  FIELD(_selectedUnitOutline);
  FIELD(_transformEffect);
  FIELD(_lastValidTarget);
  FIELD(_abilitySound);
  FIELD(_deactivateSound);
}
REFLECT(LokiAnimHelper, Component) {
  METHOD(OnTransformEffect);
  METHOD(OnTransformEffectEnd);
}
REFLECT(LokiDetransformationTrigger, Component) {}

namespace {

constexpr float _awarenessRangeBehind = 2.5f;
constexpr Color _transparent{0.f, 0.f, 0.f, 0.f};

// Null while there is no manager instance, so callers test the result before using it.
Ref<Managers> TheManagers() { return Managers::InstExists() ? Managers::Inst() : nullptr; }

Ref<IUnitControllable> ControllableOf(const Ref<SceneObject>& unit) {
  return unit ? unit->GetComponent<IUnitControllable>() : nullptr;
}

}  // namespace

// ---- Life

void LokiStaff::OnCreate() {
  // Saved now because TriggerItemAbility overwrites _lastValidTarget, and the outline code must
  // still recognise the default.
  _originalTransformTargetPrefab = _lastValidTarget;
  ItemOfPower::OnCreate();
}

void LokiStaff::OnEnable() {
  ItemOfPower::OnEnable();
  if (_player) {
    const Ref<SceneObject> source = _awarenessSource ? _awarenessSource : object();
    _unitScanner = Scanner(source, LayerMask::Of({Layers::Enemies, Layers::Citizens, Layers::Beggars}), _awarenessRange,
                           1.f, _awarenessHeight, true);
    _unitScanner.rangeBehind = _awarenessRangeBehind;
  }
  if (const Ref<Managers> managers = TheManagers(); managers && managers->game) {
    managers->game->OnSailAway.Subscribe(this, &LokiStaff::CancelAbility);
  }
}

void LokiStaff::OnDisable() {
  ItemOfPower::OnDisable();
  if (const Ref<Managers> managers = TheManagers(); managers && managers->game) {
    managers->game->OnSailAway.Unsubscribe(this, &LokiStaff::CancelAbility);
  }
  // Without this a creature would stay lit after the staff is put away, as no further update would
  // clear it.
  SetTransformTargetOutline(false);
}

int LokiStaff::GetRpcId(int playerId) const {
  return playerId == 0 ? NetworkPostbox::P1LokiItemID : NetworkPostbox::P2LokiItemID;
}

bool LokiStaff::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-register already registered RPC component 'LokiStaff'");
}

// Also decides whether a target is outlined and whether the effect's event may transform him, so a
// cave blocks all three.
bool LokiStaff::CanActivate() const {
  const Ref<Managers> managers = TheManagers();
  const bool inCave = managers && managers->caveHelper && managers->caveHelper->IsInCave();
  return ItemOfPower::CanActivate() && !inCave;
}

// ---- Choosing what to copy

void LokiStaff::OnUpdate() {
  if (!_player) return;
  if (currentForm() == Form::Character && CurrentUnit) {
    // The hidden monarch goes along, to come back where the copy last stood.
    _player->setX(CurrentUnit->x());
    return;
  }
  if (!NetworkBigBoss::HasWorldAuth()) return;
  if (Time::time() >= _nextUpdateTime) {
    _nextUpdateTime = Time::time() + _selectionUpdateInterval;
    SelectTarget();
  }
  // The outline belongs on the holder's own screen. When he plays on the other peer, the target's
  // net id is sent there instead of being outlined here.
  if (!_player->hasLocalAuthority) SendTransformTarget();
}

void LokiStaff::SelectTarget() {
  const Ref<SceneObject> closest = _unitScanner.GetClosest();
  // The outline call works on _transformTarget, so the old creature must be cleared before the
  // target changes.
  SetTransformTargetOutline(false);
  if (!closest || currentForm() == Form::Character) {
    _transformTarget = nullptr;
    return;
  }
  if (!ControllableOf(closest)) return;
  _transformTarget = closest;
  if (_player->hasLocalAuthority && CanActivate()) SetTransformTargetOutline(true);
}

void LokiStaff::SendTransformTarget() {
  if (ProgramDirector::IsClient() || !NetworkBigBoss::IsClientPresent() || !NetworkBigBoss::HasClientCaughtUp()) return;
  // The id -1 stands for no target.
  const int netId = _transformTarget ? NetworkPostbox::GetNetID(_transformTarget) : -1;
  _transformTargetCall.Send(netId);
}

void LokiStaff::RecvTransformTarget(int netId) {
  SetTransformTargetOutline(false);
  if (netId == -1) return;
  const Ref<SceneObject> target = NetworkPostbox::GetObjectFromID(netId, CRPCType::Dynamic);
  if (!target) {
    Log::Error(this, "Failed to get object from netID {0}, this is a bug!", netId);
    return;
  }
  _transformTarget = target;
  if (CanActivate()) SetTransformTargetOutline(true);
}

void LokiStaff::SetTransformTargetOutline(bool selected) {
  if (!_transformTarget || _transformTarget == _originalTransformTargetPrefab) return;
  const Ref<SpriteRendererFX> fx = _transformTarget->GetComponentInChildren<SpriteRendererFX>(true);
  if (!fx) return;
  fx->setOutline(selected ? _selectedUnitOutline : _transparent);
  if (!selected) fx->RefreshInstancedMaterial();
}

// ---- The change

void LokiStaff::TriggerItemAbility() {
  // The cooldown is not started here: OnTransformEffect asks CanActivate when the effect's event
  // comes, and a running cooldown would make it refuse the change.
  ItemOfPower::TriggerItemAbility();
  if (_player) _player->CancelTransaction();
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // A target is remembered for later uses. With nothing near, the first use takes the default;
  // after a use on a creature, the next one with nothing near takes that creature again.
  if (_transformTarget) {
    _lastValidTarget = _transformTarget;
  } else {
    _transformTarget = _lastValidTarget;
  }
  Sounds::PlayAt(_abilitySound, *this);
  if (_transformEffect) _transformEffect->SetActive(true);
  _transform.Send();
}

void LokiStaff::RecvTransform() {
  if (_player) _player->CurrentUnitController = Ref<IUnitController>(this);
  // Showing the effect here lets its animation event run OnLokiTransform on this peer as well.
  if (_transformEffect) _transformEffect->SetActive(true);
}

void LokiStaff::OnLokiTransform() {
  if (!_player) return;
  // Covers the effect and the cooldown after it: with 30 and 60 seconds the staff is blocked for
  // 90, and CanCancel holds for the first 30. It also turns away a second event from the effect.
  StartCooldown(_transformationDuration);
  _player->DeselectPayable();
  _disguise.PutOn(_player, _transformEffect, false);
  _player->DumpPassenger(true);
  _player->SetActionState(PlayerActionState::Transformed, 0, true);
  _player->CurrentUnitController = Ref<IUnitController>(this);
  SetTransformTargetOutline(false);

  if (!NetworkBigBoss::HasWorldAuth()) {
    _player->SetInputRouting(true, nullptr, nullptr);
    return;
  }
  // SelectTarget keeps running between the button press and the effect's event, so the target may
  // have been lost meanwhile.
  if (!_transformTarget) _transformTarget = _lastValidTarget;
  CurrentUnit = SpawnCopy();
  if (!CurrentUnit) {
    // Nothing to become: he is himself again at once.
    RevertToRuler();
    return;
  }
  if (const Ref<Mover> mover = CurrentUnit->GetComponent<Mover>()) {
    mover->SetSpeedMultiplier(1.f, Mathf::Infinity);
    // The copy starts off facing the way the monarch faced.
    mover->SetDirection(_player->localScale().x < 0.f ? -1 : 1);
  }
  TakeControlOfUnit(CurrentUnit);
  // A timer left from an earlier change would otherwise end this one too soon.
  StopTask(_transformBackRoutine);
  _transformBackRoutine = StartTask(TransformBackAfterSeconds(_transformationDuration), "TransformBackAfterSeconds");
}

// A template is spawned directly; for a live creature its pool supplies another of the same kind,
// leaving the creature itself alone. Null when there is no target or the creature has no pool, and
// the caller then reverts.
Ref<SceneObject> LokiStaff::SpawnCopy() {
  if (!_transformTarget) return nullptr;
  const Ref<Managers> managers = TheManagers();
  const Ref<SceneObject> layer = managers && managers->world ? managers->world->gameLayer : nullptr;
  const Vector3 place = _transformEffect ? _transformEffect->position() : position();
  if (_transformTarget->isTemplate()) return Pool::SpawnGO(_transformTarget, place, 0.f, layer);
  const Ref<Pool> pool = Pool::GetPoolByInstance(_transformTarget);
  if (!pool) {
    Log::Error(this, "'{0}' belongs to no pool, so the staff cannot copy it", _transformTarget->name());
    return nullptr;
  }
  return pool->FastSpawn(place, 0.f, layer);
}

void LokiStaff::TakeControlOfUnit(Ref<SceneObject> unit) {
  const Ref<IUnitControllable> controllable = ControllableOf(unit);
  // Set for as long as the unit is a disguise; DiscardUnit clears it before the unit goes back to
  // its pool.
  if (controllable) controllable->DespawnOnLoad = true;
  _player->SetInputRouting(true, Ref<IUnitController>(this), controllable);
  PointCameraAt(unit);
}

// Swaps the body in mid-disguise. The timer runs on, so the new unit gets just the time that was
// left.
void LokiStaff::ReplaceControlledUnit(Ref<SceneObject> unit) {
  CurrentUnit = unit;
  TakeControlOfUnit(unit);
}

void LokiStaff::PointCameraAt(Ref<SceneObject> target) const {
  if (!_player || !CameraMarshaller::InstExists()) return;
  if (const Ref<MainCamera> camera = CameraMarshaller::Inst()->GetCameraForPlayerID(_player->playerId)) {
    camera->SetTarget(target, false, true, true);
  }
}

Task LokiStaff::TransformBackAfterSeconds(float seconds) {
  co_yield Task::Seconds(seconds);
  // The task is ending by itself, so its handle is dropped before the change back.
  _transformBackRoutine = nullptr;
  DeactivateAbility();
}

// ---- The way back

void LokiStaff::CancelAbility() {
  // Sailing away calls this whether or not he is disguised. Without the test it would restart the
  // cooldown and force an undisguised monarch to stand.
  if (currentForm() != Form::Character) return;
  StopTask(_transformBackRoutine);
  _transformBackRoutine = nullptr;
  DeactivateAbility();
}

void LokiStaff::DeactivateAbility() {
  if (_player && NetworkBigBoss::HasWorldAuth()) RevertToRuler();
}

void LokiStaff::RevertToRuler() {
  if (!_player) return;
  // Replaces the longer wait set at the change. With 30 seconds of effect and a cooldown of 60,
  // cancelling at 10 makes the staff ready at 70 instead of 90.
  StartCooldown();
  _disguise.TakeOff();
  _player->SetInputRouting(false, nullptr, nullptr);
  if (_player->mover) _player->mover->ForceStop();
  _player->SetActionState(PlayerActionState::Stand, 0, true);
  if (const Ref<Steed> steed = _player->steed()) steed->SetStand();
  if (_transformEffect) _transformEffect->SetActive(true);
  DiscardUnit();
  Sounds::PlayAt(_deactivateSound, *this);
  // The peer that got here through _revert stops at this point, so the call is not sent back.
  if (!NetworkBigBoss::HasWorldAuth()) return;
  if (const Ref<PositionSync> sync = _player->GetComponent<PositionSync>()) sync->SendFullPos(true);
  _revert.Send();
  ResetCamera();
  // Player 0 needs only the reset above; the other player's camera is also reset through a call.
  if (_player->playerId != 0) _camReset.Send();
}

void LokiStaff::DiscardUnit() {
  // Emptied first, so a repeated call finds no unit and returns.
  const Ref<SceneObject> unit = std::exchange(CurrentUnit, nullptr);
  if (!unit) return;
  // He keeps his own size and takes the copy's facing: a monarch scale of 1.2 with a copy at -1
  // gives -1.2.
  _player->setLocalScaleX(unit->localScale().x < 0.f ? -std::abs(_player->localScale().x)
                                                     : std::abs(_player->localScale().x));
  if (const Ref<IUnitControllable> controllable = ControllableOf(unit)) {
    controllable->DespawnOnLoad = false;
    controllable->ReleaseControl();
  }
  // A unit that is already inactive is not despawned again.
  if (NetworkBigBoss::HasWorldAuth() && unit->activeInHierarchy()) Pool::Despawn(unit, true);
}

void LokiStaff::ResetCamera() {
  if (_player) PointCameraAt(_player->object());
}

// ---- Helpers

void LokiAnimHelper::OnTransformEffect() {
  const Ref<LokiStaff> staff = GetComponentInParent<LokiStaff>(true);
  // RevertToRuler shows the same effect, but only after starting the cooldown, so while that runs
  // CanActivate is false and the event does not transform him again.
  if (staff && staff->CanActivate()) staff->OnLokiTransform();
}

void LokiDetransformationTrigger::OnTriggerEnter(Ref<Collider> other) {
  if (!NetworkBigBoss::HasWorldAuth() || !other) return;
  const Ref<IUnitControllable> unit = other->GetComponentInParent<IUnitControllable>();
  // A PlayerId of -1 means that no player drives the unit, so ordinary creatures pass unaffected.
  if (!unit || unit->PlayerId == -1) return;
  // When the staff is the controller, this leads to CancelAbility, which also stops the timer.
  if (const Ref<IUnitController> controller = unit->GetCurrentController()) controller->ReleaseControl();
}
