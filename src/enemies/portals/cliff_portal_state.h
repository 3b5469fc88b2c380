#pragma once

#include "common/units/ranges.h"
#include "enemies/portals/cave_state.h"
#include "engine/engine.h"
#include "net/rpcable.h"
#include "routine/handles.h"
#include "saves/persistent.h"
#include "units/damage_source.h"

class Animator;
class AudioEmitter;
class Bomb;
class BombablePortal;
class Damageable;
class Material;
class Player;
class Portal;
class SidedCaveData;
struct EnemyBlueprint;

struct CliffPortalStateData {
  CaveState currentState = CaveState::None;
};

/// The assault that destroys a cliff portal for good: a bomb is rolled through its cave and lit, and the monarchs run
/// for the mouth. The host drives the states; both peers play the exits (cliff_portal_exits.cpp) by their own clocks.
class CliffPortalState : public Component, public Persistent::IBehaviour, public IRPCable {
 public:
  using State = CaveState;
  enum class CliffPortalType { Regular, Skull };

  float bombDistanceRange = 2.f;
  /// Within the first distance of the mouth a monarch is at the way out; from the second, daylight begins to show.
  FloatRange retreatDetectionDistance{3.f, 5.f};
  float timeBetweenEndBossSpawns = 2.f;
  Ref<Material> fullscreenExitMaterial;
  Ref<Material> fullscreenWhiteOutMaterial;
  Ref<AudioEmitter> playerMusicEmitter, bossExplosionSound, caveCrumblingAudio, whiteOutSound;
  Ref<AudioEmitter> screenShakeExitingAudio, externalExplosionAudio, skullCaveCrumbleAudio;

  State CurrentState() const { return _state; }
  bool IsActiveState() const { return _state >= State::GoingToCave && _state <= State::PrematureDetonation; }
  bool InExitSequence() const { return _state >= State::ExitCavePrematurely; }
  bool InCave() const { return (IsActiveState() && _state >= State::TraversingCave) || InExitSequence(); }
  float TimeInState() const { return Time::timeSinceSceneLoad() - _enterStateTime; }
  Side side() const { return x() < 0.f ? Side::Left : Side::Right; }
  Ref<Bomb> ThisBomb() const;
  float BombPosition() const;
  float CaveWaitPosition() const;
  float CaveEnterPosition() const;
  float CaveEndPosition() const;

  // What drives the assault on. These act on the host only.
  void SetBombConstructed() { ChangeState(State::GoingToCave); }
  void SetBombDestroyed();
  void BombPaid();
  void OnEnterCave();
  /// Moves on to the boss once the last nest is gone, and says whether it did.
  bool CaveSpawnerCountCheck();
  void ResetIfWaitingForLight();
  void Reset() { ChangeState(State::None); }

  void SpawnEnemy(const EnemyBlueprint& blueprint);
  void DestroyCave();

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnEnable() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  REFLECTED;

  /// The host's decision, which the client is sent. While a loaded state is held back, only that one may come, with
  /// `ignoreQueued`. A `delayed` state is held back for an update, and its entry runs then.
  void ChangeState(State newState, bool ignoreQueued = false, bool delayed = false);
  /// A change on this peer alone. A peer that catches up first goes through the states before it.
  void ChangeStateLocally(State newState, bool catchup = false);
  /// Runs the new state's entry and makes it the current one.
  void EnterState(State newState);
  void UpdateJoinability(State newState) const;
  void RunEntryActions(State newState);
  void RestorePortal();
  void DisbandEscort() const;
  void EnterCave();
  void LightBomb();
  void CallOffAssault();
  State StateToKeep() const { return _state == State::RestoreSavedState ? _queuedState : _state; }
  void RecvChangeState(State state);
  Routine::Steps BossSpawnRoutine();
  void CheckTraversal();

  SidedCaveData& Cave() const;
  Ref<BombablePortal> Mouth() const;
  /// How far each monarch is from the mouth; without a second one, the first counts twice.
  std::pair<float, float> MonarchDistances() const;
  void CheckDetonation();
  void CatchStragglers();
  void Escape(bool survived);
  void UpdateSwirlExit();
  void UpdateWhiteoutExit();
  void DoPrematureExit();
  void PlaceAtExit(Ref<Player> player) const;
  void MoveCitizensOut() const;

  CliffPortalType _cliffPortalType = CliffPortalType::Regular;
  State _state = State::None;
  State _queuedState = State::None;
  float _enterStateTime = 0.f;
  float _currentEffectLerpVal = 0.f;
  bool hasDoneCaveExit = false;

  Ref<Portal> _portal;
  Ref<Damageable> _damageable;
  Ref<Animator> _animator;
  DamageSource _originalDamageSource = DamageSource::None;
  Ref<Material> _fullscreenSwirlMat;
  Ref<Material> _fullscreenWhiteoutMat;
  Ref<AudioEmitter> playingMusic, spawnedCaveCrumblingSound, _whiteOutSoundPlaying, _screenShakeSoundPlaying;
  ISkein<> _bossEnemySpawn;

  HostCall<uint8_t> _changeStateCall{this, &CliffPortalState::RecvChangeState};
};
