#pragma once

#include "common/scene/manager.h"

class AudioEmitter;
class Cat;
class Character;
class Coin;
class Dog;
class DominionRenderPipeline;
class Farmland;
class Fire;
class Grass;
class Hermit;
class LockIndicator;
class Merchant;
class PayableTeleporter;
class Snow;
class Sprite;
class SpriteRenderer;
class TeleporterRift;
class Wave;

/// The templates and assets that many systems share.
class Holder : public Manager {
 public:
  void Init() override;
  void OnStart() override { InitializeTagCharacterPairs(); }

  /// The biome's own characters included. An unknown tag is logged, and gives none.
  Ref<Character> GetCharacterByTag(std::string_view tag);
  /// By the names under which the clock's events are saved. An unknown name gives none.
  Ref<Wave> GetWave(const std::string& name) const;
  Ref<AudioEmitter> GetMusic(const std::string& name) const;

  /// Shows the sparkles of a promotion on the other peer.
  static void SpawnRemotePromoteSparkles(Vector3 position);
  /// Loads the fonts ahead of their first use.
  static void InitializePixelFonts();

  Ref<Grass> grassPrefab;
  Ref<Snow> snowPrefab;
  std::vector<Ref<Character>> charactersList;
  Ref<Dog> dogPrefab, wolfPupPrefab;
  Ref<Cat> catPrefab;
  Ref<Coin> coinPrefab, gemPrefab, christmasPresentPrefab;
  Ref<SceneObject> splashMidPrefab, buildingDustPrefab;
  Ref<SpriteRenderer> coinIndicator, gemIndicator;
  Ref<LockIndicator> lockIndicator;
  Ref<Merchant> merchant;
  Ref<Fire> firePrefab, fireNoSmokePrefab;
  Ref<SceneObject> trollPrefab, trollPeasantPrefab, promoteSparklesPrefab;
  Ref<TeleporterRift> teleporterRiftPrefab;
  Ref<PayableTeleporter> teleporterPrefab;
  std::vector<Ref<SceneObject>> wallPrefabs, hornWallPrefabs, towerPrefabs;  ///< By level.
  Ref<Farmland> farmlandPrefab;
  std::vector<Ref<Hermit>> hermits;  ///< By HermitType.
  std::vector<Ref<Sprite>> grassSprites;
  std::vector<Ref<AudioEmitter>> music;
  std::vector<Ref<SceneObject>> campaignMapLandPrefabs;
  Ref<DominionRenderPipeline> renderPipeline;

 private:
  void InitializeTagCharacterPairs();
  void SpawnPromoteSparkles(Vector3 position);

  std::map<std::string, Ref<Character>, std::less<>> tagCharacterPairs;
  /// The waves that the island had loaded by the time the managers started: those its lands and schedule name.
  std::vector<Ref<Wave>> _allWaves;
  std::unordered_map<std::string, Ref<Wave>> _waves;
  std::unordered_map<std::string, Ref<AudioEmitter>> _music;
};
