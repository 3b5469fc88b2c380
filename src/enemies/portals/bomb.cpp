/*
 * Drives a barrel whose progress is held elsewhere: the CliffPortalState of its side has the
 * CaveState, which the bomb reads at each update and whose changes it hears through OnChangeState.
 * The assault and the cave's data are looked up by side, so SetExplicitSide has to come early,
 * whether from Build, a save or the network. Payment, loss and construction are reported to the
 * assault, and the state it moves to makes the bomb stop, roll or go off. Rolling speed comes from
 * the workers counted in the previous update.
 */
#include "enemies/portals/bomb.h"

#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "common/units/require.h"
#include "common/units/target_cacher.h"
#include "common/units/util.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/cliff_portal_state.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "soldiers/formation.h"
#include "units/damageable.h"
#include "units/effects.h"
#include "world/cave/cave_enemy_spawner.h"
#include "world/cave/cave_helper.h"
#include "world/world.h"

REFLECT(BombData) {
  FIELD(hasExplicitSide);
  FIELD(playerThatPaidForBombId);
  FIELD(explicitSide);
}

REFLECT(Bomb, Payable) {
  FIELD(perWorkerRollSpeed);
  FIELD(perWorkerRollSpeedCave);
  FIELD(spawnerAvoidanceRange);
  FIELD(playerPushRange);
  FIELD(enemyObject);
  FIELD(hintTriggers);
  FIELD(barrelRollSound);
  FIELD(countdownSound);
}

namespace {

constexpr float BesideShop = 1.2f;
constexpr float ExplosionTime = 2.f;

SidedCaveData& CaveOn(Side side) { return Managers::Inst()->caveHelper->GetData(side); }

}  // namespace

Ref<Bomb> Bomb::Build(Ref<Bomb> prefab, Ref<Payable> shop, Side shopSide, Side side) {
  const Vector3 place(shop->x() + Sign(shopSide) * BesideShop, 1.f, prefab->z());
  const Ref<SceneObject> shopParent = shop->parent();
  const Ref<Bomb> bomb = Instantiate(prefab, place, 0.f, shopParent ? shopParent->parent() : nullptr);
  // The side has to be set before Assault is called below, which would otherwise look up whatever
  // cave GetAnyGoodData offers.
  bomb->SetExplicitSide(side);
  // Without an interacting player the id stays at its default, 0.
  if (const Ref<Player> buyer = shop->interactingPlayer()) bomb->PlayerThatSpawnBombId = buyer->playerId;
  bomb->Assault()->SetBombConstructed();
  return bomb;
}

void Bomb::OnCreate() {
  Payable::OnCreate();
  _damageable = Require::Component<Damageable>(this);
  _animator = Require::Component<Animator>(this);
  _rigidbody = Require::Component<Rigidbody>(this);
  _mover = Require::Component<Mover>(this);
  _workPositions = GetComponentsInChildren<WorkPosition>();
  _damageable->OnReceiveDamage.Subscribe(this, &Bomb::ShowDamage);
  _damageable->OnDeath.Subscribe(this, &Bomb::OnDeath);
  _explode = Skein::Create<&Bomb::ExplosionRoutine>(this);
  _explodePrematurely = Skein::Create<&Bomb::PrematureExplosionRoutine>(this);
}

void Bomb::OnEnable() {
  Payable::OnEnable();
  Managers::Inst()->caveHelper->stateListeners.push_back(this);
  Managers::Inst()->targetCache->RegisterLowPriorityTarget(_damageable);
  enemyObject->SetActive(false);
}

void Bomb::OnStart() {
  Payable::OnStart();
  for (const Ref<WorkPosition>& handle : _workPositions) handle->SetOwner(this);
}

void Bomb::OnDisable() {
  Payable::OnDisable();
  enemyObject->SetActive(false);
  if (_currentFormation) _currentFormation->UnregisterUnit(this);
  if (parentHeaderRef) NetworkPostbox::DeregisterObject(parentHeaderRef);
  const Ref<Managers> managers = Managers::Inst();
  // The formation and the net id are given up first, since they don't need the managers, which may
  // already be gone.
  if (!managers) return;
  std::erase(managers->caveHelper->stateListeners, Ref<ICliffPortalStateListener>(this));
  managers->targetCache->DeregisterLowPriorityTarget(_damageable);
  // Cleared only if the entry is still this bomb, so that another one registered for the same side
  // keeps its place.
  if (CaveOn(side()).bomb == this) CaveOn(side()).bomb = nullptr;
}

// Its cave

Side Bomb::side() const {
  // The fallback covers a bomb that has not been given a side yet; its answer depends on the
  // caves' current data and is not stored.
  return explicitSide ? *explicitSide : Managers::Inst()->caveHelper->GetAnyGoodData().thisSide;
}

void Bomb::SetExplicitSide(Side thisSide) {
  explicitSide = thisSide;
  _mover->SetDirection(thisSide);
  NetworkPostbox::RegisterObject(object(), thisSide == Side::Left ? FixedNetIds::BombIDLeft : FixedNetIds::BombIDRight,
                                 CRPCType::Dynamic);
  CaveOn(thisSide).bomb = this;
  // An escort that already exists is kept, so setting the side again does not spawn a second one.
  if (!CaveOn(thisSide).SpawnedFormation) Managers::Inst()->caveHelper->SpawnFormation(thisSide);
}

Ref<CliffPortalState> Bomb::Assault() const { return CaveOn(side()).state; }
CaveState Bomb::AssaultState() const { return CaveOn(side()).CurrentState(); }

bool Bomb::CanPay(Ref<Player> player) {
  const CaveState state = AssaultState();
  // The two moments of payment: at the mouth to go in, and at the end to light the fuse.
  return (state == CaveState::CaveEntrance || state == CaveState::WaitingForLight) && Payable::CanPay(player);
}

void Bomb::Pay() {
  // Without world authority the payment changes nothing here; the new state arrives through the
  // assault.
  if (NetworkBigBoss::HasWorldAuth()) Assault()->BombPaid();
}

void Bomb::OnChangeState(Side changedSide, CaveState, CaveState newState) {
  // Changes in the other side's cave are not this bomb's concern.
  if (changedSide != side()) return;
  if (newState == CaveState::CaveEntrance || newState == CaveState::WaitingForLight) _mover->Stop();
  if (newState == CaveState::WaitingForLight) _animator->SetTrigger("OnReady");
  if (newState == CaveState::Detonating) _explode->Start(false);
  if (newState == CaveState::PrematureDetonation || newState == CaveState::BombDestroyedBeforeCave) {
    _explodePrematurely->Start();
  }
}

// Rolling

void Bomb::OnUpdate() {
  const CaveState state = AssaultState();
  // AreMonarchsAlong runs only while going inside, and it may switch the hint on.
  const bool waitsForMonarchs = state == CaveState::GoingInsideCave && !AreMonarchsAlong();
  // Hides the hint again once the monarchs have caught up or the state has moved on.
  if (hintTriggers && !waitsForMonarchs) hintTriggers->SetActive(false);

  const auto workers =
      std::ranges::count_if(_workPositions, [](Ref<WorkPosition> handle) { return handle->beingWorked(); });
  const float rate = Managers::Inst()->caveHelper->InCave() ? perWorkerRollSpeedCave : perWorkerRollSpeed;

  // It rolls at the speed that the workers of the frame before gave it.
  if (state == CaveState::GoingToCave || state == CaveState::TraversingCave || state == CaveState::FightingBoss) {
    RollWithEscort();
  } else if (state == CaveState::GoingInsideCave) {
    _mover->SetGoalNoSkein(Assault()->CaveEnterPosition(), _speed);
  } else if (state == CaveState::ExitCavePrematurely) {
    // Left behind in the cave, it goes up; the assault hears of it as of any bomb lost inside.
    Destroy(object());
    Assault()->SetBombDestroyed();
  } else if (state == CaveState::None) {
    // An idle bomb is the host's to clear away; one that is going up is left to its blast.
    if (!NetworkBigBoss::HasWorldAuth()) return;
    // A premature explosion that has started destroys the object itself after its blast, so
    // destroying it here would cut that short.
    if (!_explodePrematurely->started()) return Destroy(object());
  }
  // Used by the next update: three workers at a rate of 1 give a speed of 3, and waiting for
  // monarchs gives 0 however many push.
  _speed = waitsForMonarchs ? 0.f : rate * float(workers);
  UpdateRollSound();
}

bool Bomb::AreMonarchsAlong() {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  // The sign makes positive mean behind the bomb. On the right side with the bomb at 50 and a
  // range of 2, a monarch at 49 is along, one at 47 is not, and one ahead at 55 is, since -5 is
  // below 2.
  const auto isAlong = [&](Ref<Player> monarch) { return (x() - monarch->x()) * Sign(side()) < playerPushRange; };
  const bool first = isAlong(dominion->playerOne);
  // A lone monarch counts for both, so the two values agree and the hint stays hidden; it stays
  // hidden too when both lag.
  const bool second = Managers::IsP2Active() && dominion->playerTwo ? isAlong(dominion->playerTwo) : first;
  if (hintTriggers) hintTriggers->SetActive(first != second);
  return first && second;
}

void Bomb::RollWithEscort() {
  const Ref<CaveEnemySpawner> nest = CaveOn(side()).NextSpawner();
  const bool isBlocked = nest && std::abs(nest->x() - x()) < spawnerAvoidanceRange;
  // Without a formation the slot is the bomb's own position, so it has no other place to roll to.
  const float slot = _currentFormation ? _currentFormation->GetXPosForUnit(this) : x();
  if (!isBlocked && Util::OnSideOf(slot, side(), x())) {
    _mover->SetGoalNoSkein(slot, _speed);
  } else {
    _mover->Stop();
  }
}

void Bomb::UpdateRollSound() {
  if (_mover->ActualSpeed() == 0.f) {
    StopAndForget(_currentRollSound);
  } else if (!_currentRollSound || !_currentRollSound->isPlaying()) {
    _currentRollSound = PlayAt(barrelRollSound, position());
  }
}

bool Bomb::IsWorkPositionWorkable(Ref<WorkPosition>) const {
  const CaveState state = AssaultState();
  return activeInHierarchy() && state != CaveState::Detonating && state != CaveState::PrematureDetonation;
}

std::span<const FormationUnitType> Bomb::GetFormationUnitTypes() const {
  // Static because the returned span points into it; a plain local array would be gone once the
  // method returned.
  static constexpr std::array types{FormationUnitType::Bomb};
  return types;
}

bool Bomb::TryRecruit(Ref<Formation> formation) {
  if (formation->RegisterUnit(this)) _currentFormation = formation;
  return true;
}

// Going off

void Bomb::ShowDamage() { _animator->SetInteger("Damage", _damageable->initialHitPoints - _damageable->hitPoints()); }

// The object is not destroyed here. Its blast begins when the assault answers with a state that
// OnChangeState treats as premature.
void Bomb::OnDeath() { Assault()->SetBombDestroyed(); }

/// The countdown and the blast are the assault's.
ROUTINE(Bomb::ExplosionRoutine).Slots("_isInstant");
Routine::Steps Bomb::ExplosionRoutine(bool instant) {
  enemyObject->SetActive(!instant);
  // From here the barrel stays where it is and can't be destroyed by damage while the countdown
  // runs.
  _rigidbody->setKinematic(true);
  _rigidbody->Halt();
  _damageable->invulnerable = true;
  _animator->SetTrigger("OnFuse");
  PlayAt(countdownSound, position());
  co_yield Wait::ForUpdate;
}

ROUTINE(Bomb::PrematureExplosionRoutine);
Routine::Steps Bomb::PrematureExplosionRoutine() {
  _animator->SetTrigger("OnExplosion");
  // Leaves the explosion animation two seconds before the object goes.
  co_yield Wait::For().Seconds(ExplosionTime);
  Destroy(object());
}

// Co-op and saves

void Bomb::GetSerializationData() { ByteBuffer::Write(side()); }
// Going through SetExplicitSide gives the peer's copy the same fixed net id and its entry in the
// cave's data.
void Bomb::DeserializeFromData() { SetExplicitSide(ByteBuffer::Read<Side>()); }

SavedRecord Bomb::RetrieveData() { return BombData{explicitSide.has_value(), PlayerThatSpawnBombId, side()}; }

void Bomb::ApplyData(const SavedRecord& record) {
  const auto data = record.As<BombData>();
  PlayerThatSpawnBombId = data.playerThatPaidForBombId;
  // Being explicit, the saved side needs no guess; the lines below serve records without one.
  if (data.hasExplicitSide) return SetExplicitSide(data.explicitSide);

  Ref<BombablePortal> mouth = Managers::Inst()->caveHelper->CurrentlyBombingPortal();
  if (!mouth) mouth = Scenes::FindComponent<BombablePortal>();
  // The side follows from the sign of x: that of the portal being bombed, else of a portal in the
  // scene, else of the bomb. A mouth at -80 gives Left, and so does exactly 0.
  SetExplicitSide((mouth ? mouth->x() : x()) > 0.f ? Side::Right : Side::Left);
}
