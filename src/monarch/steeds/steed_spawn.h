#pragma once

#include "economy/payable.h"
#include "saves/persistent.h"

class Animator;
class AudioEmitter;
class SpriteRenderer;
class SpriteRendererFX;
class Steed;

struct SteedSpawnData {
  int price = 0;
  bool needsGems = false;
};

/// A shrine that holds a steed until a monarch pays for its release. It stays spent while the campaign has that steed.
class SteedSpawn : public Payable, public Persistent::IBehaviour {
 public:
  /// List one: with several, each peer of a co-op game draws its own.
  std::vector<Ref<Steed>> steeds;
  Vector2 steedSpawnPositionOffset{};
  bool invertSpawnDirection = false;
  bool useSpawnAnimation = false;       ///< Its events then call `SpawnSteeds` and `Hide`.
  Ref<Animator> spawnAnimatorOverride;  ///< Plays the release in place of the shrine's own animator.
  bool hideAfterSpawn = false;
  std::vector<Ref<SpriteRenderer>> postHideAdditionalRenderers;
  Ref<SpriteRendererFX> recolored;  ///< Takes the colour of the ruler who went before.
  Ref<AudioEmitter> ambientLoop;
  bool stopAmbientLoopOnSpawn = false;
  Ref<AudioEmitter> alternativePaySound;
  Ref<AudioEmitter> soundOnPlayerRides;

  bool hasSpawned() const;
  /// After a lost reign the steed comes back for a few coins.
  void SetCostToPostLoss();
  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  void SpawnSteeds();
  void Hide();
  void PlaySoundOnPay();
  void StopSound();
  void RestartSound();

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  Ref<Animator> ShrineAnimator();
  void RememberPreviousRuler();
  void KeepSaveBackup(Ref<Steed> steedPrefab);
  void SpawnSteed(Ref<Steed> steedPrefab);
  void HandleOnPlayerRides(Ref<Steed> steed);

  bool isSpawning = false;
  bool _clientsideHasSpawned = false;
  std::vector<Ref<Steed>> steedPool;
  Ref<Steed> saveBackupHackInstance;  ///< Stands in for the steed in a save made during the release.
  Ref<Animator> _animator;
  Ref<AudioEmitter> _ambientLoopEmitter;
};
