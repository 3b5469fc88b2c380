/*
 * Runs the assault on a cliff portal's cave as a state machine, from rolling the bomb to the cave
 * until everybody is out again. OnUpdate moves it on by distance and time, while calls such as
 * BombPaid and SetBombDestroyed report what happens to the bomb. The host decides: ChangeState
 * sends the new state and enters it, and clients enter it through ChangeStateLocally. Both end in
 * EnterState, which runs the entry actions, tells the cave helper and only then stores the state.
 * A loaded state is held for a frame in RestoreSavedState first.
 */
#include "enemies/portals/cliff_portal_state.h"

#include "common/scene/managers.h"
#include "common/units/util.h"
#include "enemies/portals/bomb.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/portal.h"
#include "engine/animation/animator.h"
#include "engine/render/material.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/global_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_manager.h"
#include "soldiers/formation.h"
#include "units/damageable.h"
#include "units/effects.h"
#include "world/cave/cave_helper.h"

ENUM_NAMES(CaveState, None, GoingToCave, CaveEntrance, GoingInsideCave, TraversingCave, FightingBoss, WaitingForLight,
           Detonating, PrematureDetonation, RestoreSavedState, BombDestroyedBeforeCave, ExitCavePrematurely,
           ExitCleanly, ExitDeath);
ENUM_NAMES(CliffPortalState::CliffPortalType, Regular, Skull);

REFLECT(CliffPortalStateData) { FIELD(currentState); }

REFLECT(CliffPortalState, Component) {
  FIELD(bombDistanceRange);
  FIELD(retreatDetectionDistance);
  FIELD(timeBetweenEndBossSpawns);
  FIELD(_cliffPortalType);
  FIELD(fullscreenExitMaterial);
  FIELD(fullscreenWhiteOutMaterial);
  FIELD(playerMusicEmitter);
  FIELD(bossExplosionSound);
  FIELD(caveCrumblingAudio);
  FIELD(whiteOutSound);
  FIELD(screenShakeExitingAudio);
  FIELD(externalExplosionAudio);
  FIELD(skullCaveCrumbleAudio);
}

namespace {

constexpr float BombArrivalRange = 0.1f;
/// Monarchs who have only just come in are not taken to be leaving.
constexpr float ExitGraceTime = 1.f;
constexpr float SpawnInsideCaveEnd = 2.f;

}  // namespace

void CliffPortalState::OnEnable() {
  _portal = GetComponent<Portal>();
  _animator = GetComponent<Animator>();
  _damageable = GetComponent<Damageable>();
  Cave().state = this;
  // The rest is done on the first enabling only. A later one could come while the damage source is
  // set to None, and would then remember None as the original; it would also replace the material
  // copies without freeing them.
  if (_bossEnemySpawn) return;
  _originalDamageSource = _damageable->damagedBy;
  _bossEnemySpawn = Skein::Create<&CliffPortalState::BossSpawnRoutine>(this);
  _fullscreenSwirlMat = Material::Copy(fullscreenExitMaterial);
  _fullscreenWhiteoutMat = Material::Copy(fullscreenWhiteOutMaterial);
}

void CliffPortalState::OnDestroy() {
  Destroy(_fullscreenSwirlMat);
  Destroy(_fullscreenWhiteoutMat);
}

SidedCaveData& CliffPortalState::Cave() const { return Managers::Inst()->caveHelper->GetData(side()); }
Ref<BombablePortal> CliffPortalState::Mouth() const { return Cave().bombablePortal; }
Ref<Bomb> CliffPortalState::ThisBomb() const { return Cave().bomb; }
// Gives 0 when there is no bomb, which callers cannot tell from a bomb at the centre;
// CheckTraversal therefore asks for the bomb first.
float CliffPortalState::BombPosition() const { return ThisBomb() ? ThisBomb()->x() : 0.f; }
float CliffPortalState::CaveWaitPosition() const { return Mouth()->WaitPosition(); }
float CliffPortalState::CaveEnterPosition() const { return Mouth()->EnterPosition(); }
float CliffPortalState::CaveEndPosition() const { return Mouth()->DetonatePosition(); }

// What drives it on

void CliffPortalState::OnUpdate() {
  // States without a step of their own here wait for a call from elsewhere, as CaveEntrance waits
  // for BombPaid.
  switch (_state) {
    case State::GoingToCave:
      if (std::abs(CaveWaitPosition() - BombPosition()) < BombArrivalRange) ChangeState(State::CaveEntrance);
      break;
    case State::GoingInsideCave:
      if (std::abs(CaveEnterPosition() - BombPosition()) < bombDistanceRange) ChangeState(State::TraversingCave);
      break;
    case State::TraversingCave:
    case State::FightingBoss:
    case State::WaitingForLight:
    case State::PrematureDetonation:
      // Set again every frame, so the director stays stopped inside.
      Managers::Inst()->director->playing = false;
      CheckTraversal();
      break;
    case State::Detonating: CheckDetonation(); break;
    // Passing true gets the held state past the check that drops other changes.
    case State::RestoreSavedState: ChangeState(_queuedState, true); break;
    case State::ExitCavePrematurely: UpdateSwirlExit(); break;
    case State::ExitCleanly:
    case State::ExitDeath: UpdateWhiteoutExit(); break;
    case State::None:
    case State::CaveEntrance:
    case State::BombDestroyedBeforeCave: break;
  }
}

void CliffPortalState::CheckTraversal() {
  // Tested in every state inside except the one it leads to, so the bomb can reach the end with
  // nests still standing.
  if (_state != State::WaitingForLight && ThisBomb() && Util::OnSideOf(BombPosition(), side(), CaveEndPosition())) {
    ChangeState(State::WaitingForLight);
  }
  // The mouth holds the monarchs there for its swirl before it takes them in.
  const auto [first, second] = MonarchDistances();
  // Both monarchs must be back near the mouth, as the farther one is measured. The time counts
  // from the last change of state, so reaching WaitingForLight gives another second of grace.
  if (std::max(first, second) <= retreatDetectionDistance.min && TimeInState() > ExitGraceTime &&
      !Mouth()->IsSwirling()) {
    ChangeState(State::ExitCavePrematurely);
  } else {
    _fullscreenSwirlMat->SetFloat("_Strength", 0.f);
  }
}

void CliffPortalState::SetBombDestroyed() {
  // The order of the states decides: up to and including GoingInsideCave the bomb counts as lost
  // outside, which ends the assault; later the monarchs are inside and still have to walk out.
  ChangeState(_state > State::GoingInsideCave ? State::PrematureDetonation : State::BombDestroyedBeforeCave);
}

void CliffPortalState::BombPaid() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // The same payment means two things, going in at the mouth and lighting the fuse at the hill. In
  // other states it changes nothing.
  if (_state == State::CaveEntrance) {
    Managers::Inst()->game->TriggerSave();  // There is no saving inside.
    ChangeState(State::GoingInsideCave);
  } else if (_state == State::WaitingForLight) {
    ChangeState(State::Detonating);
  }
}

void CliffPortalState::OnEnterCave() {
  if (NetworkBigBoss::HasClientCaughtUp()) ChangeState(State::TraversingCave);
}

bool CliffPortalState::CaveSpawnerCountCheck() {
  // Called on entering TraversingCave too, since a cave without nests goes straight on to the
  // boss.
  if (_state != State::TraversingCave || !Cave().spawnerList.empty()) return false;
  Log::Info("[CAVE] Last spawner");
  ChangeState(State::FightingBoss);
  return true;
}

void CliffPortalState::ResetIfWaitingForLight() {
  if (_state == State::WaitingForLight) Reset();
}

// Changing state

void CliffPortalState::ChangeState(State newState, bool ignoreQueued, bool delayed) {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // Comes before the check for a held state, so a loaded assault inside the cave closes the game
  // to others at once.
  UpdateJoinability(newState);
  // While a loaded state is held, ordinary changes are dropped, so they cannot overwrite it before
  // it is entered.
  if (_state == State::RestoreSavedState && !ignoreQueued) return;
  _currentEffectLerpVal = 0.f;
  Log::Info("[CAVE] New cave state: {0}", newState);
  // Nothing is entered or sent yet; the next OnUpdate does both.
  if (delayed) {
    _queuedState = newState;
    _state = State::RestoreSavedState;
    return;
  }
  // Sent before it is entered, because entering may change state again. For a cave without nests
  // the client must hear TraversingCave first and FightingBoss second, not the other way round.
  if (_changeStateCall.CanSend()) {
    _changeStateCall.Send(uint8_t(newState));
    Log::Info("[CAVE]Sending state: {0}", newState);
  }
  EnterState(newState);
}

void CliffPortalState::ChangeStateLocally(State newState, bool catchup) {
  UpdateJoinability(newState);
  if (_state == State::RestoreSavedState) return;
  _currentEffectLerpVal = 0.f;
  Log::Info("[CAVE] New cave state: {0}", newState);
  if (catchup) {
    // A client that joins late goes through the entry actions it missed: for FightingBoss it
    // enters the four states before it, then that one. The range stops at PrematureDetonation
    // because the next state, RestoreSavedState, would make this method drop whatever follows.
    for (int earlier = 1; earlier < int(newState) && earlier <= int(State::PrematureDetonation); ++earlier) {
      ChangeStateLocally(State(earlier));
    }
  }
  EnterState(newState);
}

void CliffPortalState::EnterState(State newState) {
  // The entry actions run while the old state is still stored, so they are given the new one
  // instead of reading the field.
  RunEntryActions(newState);
  const Ref<BombablePortal> mouth = Mouth();
  // A side has one mouth but may have more than one portal; only the portal that owns the mouth
  // reports to the helper.
  if (mouth && mouth->portalState == this) Managers::Inst()->caveHelper->StateChange(side(), _state, newState);
  // Entering the same state again leaves its clock running, so timers such as the fuse do not
  // start over.
  if (std::exchange(_state, newState) != newState) _enterStateTime = Time::timeSinceSceneLoad();

  // These two may be over as soon as they have begun.
  if (newState == State::TraversingCave) CaveSpawnerCountCheck();
  if (newState == State::BombDestroyedBeforeCave) ChangeState(State::None);
}

/// Nobody can join from the moment the bomb enters the cave.
void CliffPortalState::UpdateJoinability(State newState) const {
  // These must be tested first, as they too lie above GoingInsideCave in the order. ExitDeath is
  // not among them and stays closed; None, GoingToCave and CaveEntrance leave things as they are.
  const bool isOver = newState == State::BombDestroyedBeforeCave || newState == State::ExitCavePrematurely ||
                      newState == State::ExitCleanly;
  if (isOver) {
    if (!GlobalSaveData::loaded()->InChallenge()) NetworkBigBoss::ExitUnjoinableSegment();
  } else if (newState >= State::GoingInsideCave) {
    NetworkBigBoss::EnterUnjoinableSegment();
  }
}

void CliffPortalState::RunEntryActions(State newState) {
  switch (newState) {
    case State::GoingToCave:
      // The side's mouth may belong to another portal whose bomb still waits at the hill; that
      // assault is reset before this one begins.
      if (const Ref<CliffPortalState> other = Mouth()->portalState; other && other != this) {
        other->ResetIfWaitingForLight();
      }
      // Lasts until RestorePortal puts the original source back.
      _damageable->damagedBy = DamageSource::None;
      return _portal->Open(false);
    case State::GoingInsideCave: return _portal->MakePassable();
    case State::TraversingCave: return EnterCave();
    // A wave left over from before starts again from its first wait instead of running on.
    case State::FightingBoss: _bossEnemySpawn->Start({.resetIfStarted = true}); return;
    case State::Detonating: return LightBomb();
    case State::PrematureDetonation: return RestorePortal();
    case State::BombDestroyedBeforeCave:
      DisbandEscort();
      RestorePortal();
      return _portal->MakeImpassable(false);
    case State::ExitCavePrematurely: return CallOffAssault();
    case State::ExitCleanly:
    case State::ExitDeath: return Escape(newState == State::ExitCleanly);
    case State::None:
    case State::CaveEntrance:
    case State::WaitingForLight:
    case State::RestoreSavedState: return;
  }
}

void CliffPortalState::EnterCave() {
  Managers::Inst()->audioManager->FadeCurrentTrack();
  if (playerMusicEmitter) playingMusic = playerMusicEmitter->PlayWithFade(1.f);
  // Starts the swirl that takes the monarchs in; CheckTraversal takes nobody to be leaving until
  // it is over.
  Mouth()->Activate();
}

void CliffPortalState::LightBomb() {
  FadeAndForget(playingMusic, 1.f);
  if (bossExplosionSound) bossExplosionSound->Play();
  if (const Ref<Animator> hill = Cave().BossHillAnimator()) hill->SetTrigger("OnExplode");
  DisbandEscort();
  _portal->SetDestroyed();
  if (caveCrumblingAudio) spawnedCaveCrumblingSound = caveCrumblingAudio->PlayWithFade(1.f);
}

void CliffPortalState::RestorePortal() {
  _damageable->damagedBy = _originalDamageSource;
  _damageable->setEnabled(true);
}

// Does nothing without an escort, so several endings may call it.
void CliffPortalState::DisbandEscort() const {
  if (const Ref<Formation> escort = Cave().SpawnedFormation) Destroy(escort->object());
}

// The hill at the cave's end

ROUTINE(CliffPortalState::BossSpawnRoutine);
Routine::Steps CliffPortalState::BossSpawnRoutine() {
  Log::Info("[CAVE] SpawningBossWave");
  // Also puts the first test of the state off until EnterState has stored FightingBoss, which
  // happens after this routine is started.
  co_yield Wait::For().Seconds(timeBetweenEndBossSpawns);
  // The hill goes on sending while the bomb waits or after it was lost inside, and stops at the
  // first wake in any other state.
  while (_state == State::FightingBoss || _state == State::WaitingForLight || _state == State::PrematureDetonation) {
    if (const Ref<Animator> hill = Cave().BossHillAnimator()) hill->SetTrigger("Spawn");
    // With 10 seconds set, the first heave comes after 10 and the later ones 5 to 15 seconds
    // apart.
    co_yield Wait::For().Seconds(timeBetweenEndBossSpawns * Random::Range(0.5f, 1.5f));
  }
}

void CliffPortalState::SpawnEnemy(const EnemyBlueprint& blueprint) {
  if (!NetworkBigBoss::HasWorldAuth() || !Managers::Inst()->dominion->SpawningEnabled()) return;
  // Two units from the cave's retreat position, on the mouth's side of it.
  blueprint.Instantiate({Cave().RetreatXPosition() - Sign(side()) * SpawnInsideCaveEnd, 1.f, 0.f}, parent());
}

// Co-op and saves

void CliffPortalState::RecvChangeState(State state) {
  Log::Info("[CAVE] RecvChangeState: {0}", state);
  // A client that stored this state could never leave it: its own ChangeState does nothing without
  // authority, and ChangeStateLocally drops all changes while it is held.
  if (state == State::RestoreSavedState) throw BadMessage("Only a load holds a state back");
  ChangeStateLocally(state);
}

void CliffPortalState::GetSerializationData() { ByteBuffer::Write(uint8_t(StateToKeep())); }

void CliffPortalState::DeserializeFromData() {
  const auto state = CheckedEnum<State>(ByteBuffer::ReadByte());
  Log::Info("[CAVE] Deserializing cave state {0}", state);
  if (state == State::RestoreSavedState) throw BadMessage("Only a load holds a state back");
  // Catches up, as the joining client has seen none of the earlier states.
  ChangeStateLocally(state, true);
}

SavedRecord CliffPortalState::RetrieveData() {
  Log::Info("[CAVE] Saving state: {0}", StateToKeep());
  return CliffPortalStateData{StateToKeep()};
}

void CliffPortalState::ApplyData(const SavedRecord& record) {
  const State saved = record.As<CliffPortalStateData>().currentState;
  Log::Info("[CAVE] Apply state: {0}", saved);
  // A held state is never saved: one in a file would hold the assault for ever.
  if (saved == State::RestoreSavedState) return;
  // Delayed, so that the entry actions run in the next update and not in the middle of loading.
  ChangeState(saved, false, true);
}
