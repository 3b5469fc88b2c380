#pragma once

#include "buildings/castle/castle_level.h"
#include "economy/shops/shop_type.h"
#include "net/prefab_catchup.h"
#include "net/rpcable.h"
#include "saves/persistent.h"

class Animator;
class AudioEmitter;
class Banker;
class PayableShield;
class SpriteRenderer;
class WorkableBuilding;

/// A castle comes back from its template alone.
struct CastleData {};

/// One level of the camp as it grows into a castle. A level that has just been bought brings its shops, free walls and
/// towers, the banker or the shield stands. It also shows the banker's stash and door, and makes the town's sounds.
class Castle : public Component, public Persistent::IBehaviour, public IPrefabCatchup, public IRPCable {
 public:
  using Level = CastleLevel;

  // For the banker.
  void SetStash(int coins);
  void OpenDoor() { SetDoorOpen(true); }
  void CloseDoor() { SetDoorOpen(false); }
  /// At daybreak.
  void RingBell();

  /// Applies what this level brings and, with `includePrevious`, what those below it did, less their free walls.
  void CatchupToLevel(bool includePrevious);
  /// For a castle that is put down at a high level without having grown to it.
  void OnPrefabCatchup() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  Level level = Level::Castle1;
  bool noWorkshop = false;
  UnsidedShopType optionalShopType = UnsidedShopType::Pike;  ///< The pair of shops that this biome's castle brings.
  Ref<Banker> bankerPrefab;
  Ref<PayableShield> shieldShopPrefab;
  std::vector<Ref<SceneObject>> shieldShopPlaceholders;

  /// Rises out of the ground as the coins grow: what of it is still below the castle's foot is not drawn.
  Ref<SpriteRenderer> stash;
  Curve stashHeight;  ///< The heap's local y by its coins.
  Ref<AudioEmitter> fireKindledSound, fireBurningSound, setupSound, bustleSound;

 private:
  void SetDoorOpen(bool open);
  void RecvDoorState(bool open);
  void RecvStashCount(int coins);
  void CutStashAtGround();
  void SendState();
  Task SendStateOnceRegistered();
  void OnUpgraded(Ref<SceneObject> nextCastle);
  void MarkAsLoaded();
  Task CatchUpSoon();
  Task PlayFireSound(bool justKindled);
  void StartBustle();
  void StopBustle();

  // What the levels bring, in castle_levels.cpp.
  void FoundCamp();
  void BecomeVillage(bool withFreeWalls);
  void BecomeTown();
  void BecomeStoneTown(bool withFreeWalls);
  void BecomeKeep(bool withStoneWharf);
  void BecomeIronKeep(bool withFreeWalls);
  void ShowEraOfLevel() const;
  void ReQueueAllBuildings() const;
  /// Outlives the level that asks for it, so it keeps nothing of the castle.
  static Task QueueShopSoon(ShopType type);
  Task CheckStoneWharf();

  void SetupShieldShops();
  void AdoptOrCreateShieldShops();
  void OpenShieldShops();
  void DestroyPlaceholders();

  HostCall<bool> _sendDoorStateIndex{this, &Castle::RecvDoorState};
  HostCall<int> _sendStashCountIndex{this, &Castle::RecvStashCount};

  Ref<Animator> _animator;
  Ref<WorkableBuilding> _keep;
  std::vector<Ref<PayableShield>> _shields;
  Ref<AudioEmitter> _fireSoundEmitter, _bustleEmitter;
  TaskHandle _delayedStashCountRoutine;

  bool _currentDoorState = true;  ///< Open.
  int _currentCoinCount = 0;
  bool _needStateRefresh = false;  ///< The level before has handed over its door and stash.
  bool _justBuilt = true;
  bool _loadedFromSaveData = false;
};
