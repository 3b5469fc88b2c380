#pragma once

#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "enemies/portals/cave_state.h"
#include "enemies/waves/enemy_blueprint.h"
#include "net/authority_req.h"
#include "net/rpcable.h"
#include "net/sync/animation_sync.h"
#include "routine/handles.h"
#include "saves/persistent.h"

class AnimationSync;
class Animator;
class AudioEmitter;
class CliffPortalState;
class Damageable;
class Debris;
class DebrisGroup;
class PayableTree;

/// The gate that enemies come from, one at a time out of its queue. It defends itself against whoever comes near.
/// A felled portal leaves a rift, except the one in the cliff, which rebuilds itself until its cave is bombed.
///
/// A portal lashes out along its local +x; the cliff's chunks lie along its -x. Falling and rebuilding are in
/// portal_ruin.cpp.
class Portal : public Component,
               public Persistent::IBehaviour,
               public IAuthorityReq,
               public IAnimReceiver,
               public IRPCable {
 public:
  enum class Type { Regular, Cliff, Dock };
  enum class State { Open, Closed, Crumbled, Rebuilding, Passable, Destroyed };

  /// However large a wave is, it is out within this many seconds.
  static constexpr float SpawnDuration = 10.f;
  static inline bool DebugDisableSpawns = false;

  Type type = Type::Regular;
  float treePayDisableDistance = 6.f;  ///< Trees this near cannot be felled while it stands.

  float defenseTriggerRange = 0.f;
  FloatRange defenseSpawnDelay{2.f, 16.f};
  float defenseSpawnCooldown = 0.f;
  bool canAttack = false;
  float attackTriggerRange = 0.f;
  float attackRange = 2.68f;
  float attackCooldown = 2.f;
  int hitDamage = 0;

  float rebuildDays = 0.f;
  float chunkRebuildTime = 0.f;
  std::vector<Ref<DebrisGroup>> debris;
  Ref<SceneObject> spinner;  ///< The whirl around a chunk that flies back.
  Ref<SceneObject> teleporterRiftPrefab;
  Ref<SceneObject> playerBlocker;
  Ref<SceneObject> horseRearTriggerObject;
  std::vector<Ref<Collider>> portalColliders;

  Ref<AudioEmitter> provokedSound, loopSound, beachSpecificDestructionSound;
  Ref<AudioEmitter> chunkLiftSound, chunkMoveSound, chunkPlaceSound, spinnerSound, rebuildCompleteSound;

  State state = State::Closed;
  std::vector<Ref<PayableTree>> closeTrees;

  static bool IsOpenPortalWithinDistance(Vector3 pos, float distance);
  bool canSpawnWave() const;
  /// Knights may charge it: it is not being assaulted with a bomb.
  bool IsChargeable() const { return AssaultState() == CaveState::None; }

  /// A portal that is held open stays so until a wave has passed through it.
  void Open(bool holdOpen);
  /// For a unit that comes home.
  void OpenWithDelayedClose();
  void Close();
  void SpawnEnemies(const std::vector<EnemyBlueprint>& enemies, bool closeAfter);
  const std::vector<EnemyBlueprint>& spawnQueue() const { return _spawnQueue; }
  void ClearSpawnQueue() { _spawnQueue.clear(); }
  void FlushSpawnQueue() { ClearSpawnQueue(); }
  void AddCloseTree(Ref<PayableTree> tree);
  /// The lash of its attack animation lands.
  void OnAttack();

  // For the cave assault.
  void MakePassable();
  void MakeImpassable(bool isDestroyed);
  void SetDestroyed();

  void SetAnimation(int animCode) override;
  void PassthroughAnimationSend(int animCode) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static const int APOpen, APOpenAttack, APClose, APDestroy, APAttack;

  CaveState AssaultState() const;
  bool IsStanding() const { return state == State::Open || state == State::Closed; }
  void PlayTrigger(int trigger);
  void RestartLoop();
  void FadeLoop();
  void ReleaseNext();
  Routine::Steps SpawnBehaviour();
  void SendDefenceWave();
  Routine::Steps AttackBehaviour();

  void HandleOnReceiveDamage();
  void HandleOnDeath();
  void ShowDamage();
  void ShowRuin();
  void Crumble(int nextObjectNetId);
  void LeaveRift(int nextObjectNetId);
  float RebuildDuration() const;
  void UpdateRebuild();
  Task RebuildSequence(Ref<Debris> chunk, float duration);
  void SetCrumbleState();

  std::vector<EnemyBlueprint> _spawnQueue;
  float _spawnNextAt = 0.f;
  float _spawnInterval = 0.f;
  bool _closeAfterSpawn = false;
  bool _holdOpen = false;
  std::optional<float> _closeDelayTime;

  std::vector<Ref<Debris>> _allChunks;
  std::vector<Ref<Debris>> _chunksToRebuild;
  float _rebuildTimeRemaining = 0.f;
  float _nextChunkRebuildDelay = 0.f;
  bool _rebuildingChunk = false;

  Ref<Damageable> _damageable;
  Ref<Animator> _animator;
  Ref<AnimationSync> _animSync;
  Ref<CliffPortalState> _cliffPortalState;
  Ref<AudioEmitter> _loopEmitter;
  Scanner _threatScanner;
  Scanner _closeThreatScanner;
  ISkein<> spawnBehaviour;
  ISkein<> attackBehaviour;

  HostCall<int> _crumbleCall{this, &Portal::Crumble};
};

struct PortalData {
  std::vector<EnemyBlueprint> spawnQueue;
  Portal::State state = Portal::State::Closed;
  float rebuildTimeRemaining = 0.f;
  bool holdOpen = false;
};
