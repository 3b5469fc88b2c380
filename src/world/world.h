#pragma once

#include "common/collections/const_array.h"

#include "common/scene/manager.h"
#include "common/units/side.h"
#include "realm/season.h"
#include "saves/persistent.h"

class BoarSpawnGroup;
class Bridge;
class Foliage;
class Forest;
class ForestItem;
class ForestSplitter;
class Grass;
class PayableBush;
class PayableTeleporter;
class SpriteRenderer;
class TeleporterRift;

struct WorldData {
  float season = 0.f;
  float seasonTarget = 0.f;
  int cachedSeed = 0;
  int64_t nextSpawnPostfix = 0;
  bool hasSpawnedBoarThisSeason = false;
};

/// The nature of one island: wind, seasons, forests, grass, and the berries and boars of winter.
class World : public Manager, public Persistent::IBehaviour {
  REFLECTED

 public:
  static constexpr float SeasonSummer = 0.f, SeasonAutumn = 1.f, SeasonWinter = 2.f, SeasonSpring = 3.f;
  static constexpr float GroundLevelHeight = 0.875f;
  static constexpr float WorldBoundsMargin = 8.f;

  /// The world of the island scene; none while there is no such scene.
  static Ref<World> Current();

  /// What spawned objects are parented to.
  Ref<SceneObject> gameLayer;
  Sided<float> worldBounds;
  float GetWorldBounds(Side side) const { return worldBounds[side]; }

  // Seasons
  /// How far the season has set in, from 0 to 1; 0 for all but the present one.
  float GetSeasonValue(Season season) const;
  bool IsWinter() const { return GetSeasonValue(Season::Winter) >= seasonSpawnPercent; }
  Season currentSeason = Season::Winter;
  float seasonChangeDays = 0.f;
  /// Raised now and then while snow falls before a winter's day.
  Event<> OnStartedSnowing;

  // Wind, from -1 to 1. The speeds are the wind with the gusts at a place.
  float Wind() const { return _wind; }
  float WindSpeed(float x = 1.f) const { return _wind * Gust(x); }
  float WindSpeed(Vector3 position) const { return WindSpeed(position.x); }
  float WindSpeedCapped(float x = 1.f) const;
  float WindSpeedCapped(Vector3 position) const { return WindSpeedCapped(position.x); }

  // Forests
  std::vector<Ref<Forest>> forests;
  std::vector<Ref<ForestSplitter>> forestSplitters;
  Ref<Forest> GetForestForPosition(float x) const;
  void GenerateForests();
  Ref<Forest> FindOrCreateForest(Ref<ForestItem> item, bool allowCreate);
  void MergeForest(Ref<Forest> forest);
  void SplitForest(float x);
  void AddForest(Ref<Forest> forest);
  void RemoveForest(Ref<Forest> forest);

  // Grass and foliage
  bool HasGrass() const { return !_grass.empty(); }
  Ref<Grass> GetClosestGrass(float x, int minStage, float minDistance) const;
  bool CanSpawnThicket(Ref<Grass> grass) const;
  /// Lets every patch spread and grow as far as it can, at once.
  void ExpandGrass();
  /// Destroys all grass and foliage.
  void FlushGrass();
  void ForceUpdateAllFoliage();
  void AddGrass(Ref<Grass> grass) { _grass.insert(grass); }
  void RemoveGrass(Ref<Grass> grass) { _grass.erase(grass); }
  void AddThicket(Ref<Grass> grass) { _grassWithThicket.insert(grass); }
  void RemoveThicket(Ref<Grass> grass) { _grassWithThicket.erase(grass); }
  void AddFoliage(Ref<Foliage> foliage) { _foliage.push_back(foliage); }
  void RemoveFoliage(Ref<Foliage> foliage) { std::erase(_foliage, foliage); }

  // Winter's food
  Ref<BoarSpawnGroup> boarSpawnGroup;
  bool hasSpawnedBoarThisSeason = false;
  void NotifyBoarBushSpawned(Ref<BoarSpawnGroup> group);
  void SendBoarBushSpawn() const;
  const OrderedSet<Ref<PayableBush>>& berryBushes() const { return _berryBushes; }
  void AddBerryBush(Ref<PayableBush> bush) { _berryBushes.insert(bush); }
  void RemoveBerryBush(Ref<PayableBush> bush) { _berryBushes.erase(bush); }

  // Other things that the island keeps count of
  std::vector<Ref<PayableTeleporter>> teleporters;
  std::vector<Ref<TeleporterRift>> teleporterRifts;
  const OrderedSet<Ref<Bridge>>& bridges() const { return _bridges; }
  void AddTeleporter(Ref<PayableTeleporter> teleporter) { teleporters.push_back(teleporter); }
  void RemoveTeleporter(Ref<PayableTeleporter> teleporter) { std::erase(teleporters, teleporter); }
  void AddTeleporterRift(Ref<TeleporterRift> rift) { teleporterRifts.push_back(rift); }
  void RemoveTeleporterRift(Ref<TeleporterRift> rift) { std::erase(teleporterRifts, rift); }
  void RegisterBridge(Ref<Bridge> bridge) { _bridges.insert(bridge); }
  void DeregisterBridge(Ref<Bridge> bridge) { _bridges.erase(bridge); }
  void AddGroundlessTile(Ref<SpriteRenderer> tile) { _nonGroundTiles.insert(tile); }

  /// Numbers a character's name, so that logs can tell one peasant from another.
  void ImproveCharacterNameReadability(Ref<SceneObject> character);
  /// Unless `local`, the client follows.
  void SetTimeScale(float timeScale, bool local = false);
  void SendTimescale() const;

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void Init() override;
  void OnLevelLoaded() override;
  void OnUpdate() override;

  /// Which season has set in furthest by the clock's date: `currentSeason`, and each season's share.
  void UpdateSeasons();

  float seasonSpawnPercent = 0.5f;  ///< How far winter must have set in to count.
  float windChangeCooldown = 60.f;
  float thicketSpacing = 6.f;
  float snowUpdateCooldown = 15.f;
  Ref<Forest> forestPrefab;
  Ref<SceneObject> boarSpawnGroupPrefab;

 private:
  float Gust(float x) const;
  void UpdateWind();
  void ChooseWindTarget();
  void UpdateSnowing();
  void UpdateFoliage();
  void MeasureBounds();
  void RepairFallenObjects();
  void RecvWindTarget();
  bool RepairFallenSubtree(Ref<SceneObject> root);
  void RecvTimescale(float timeScale);

  // In world_forests.cpp.
  Ref<Forest> CreateForest() const;
  void CountForests() const;

  // In world_winter.cpp.
  void UpdateWinter();
  void ClearWinterAway();
  bool IsBushDue() const;
  void PlaceBerryBush();
  std::optional<float> FindBerryBushPlace();
  float PointOutsideRealm(Side side, float farFactor) const;
  float BerryBushHalfWidth() const;
  bool CanPlaceBerryBush(float x);
  void PlaceBoarGroup();
  void RecvSpawnBoarBush(Vector3 position);

  Ref<PayableBush> _berryBushPrefab;
  float _berryBushSpawnSeconds = 6.f;
  float _berryBushMinSpacing = 8.f;
  bool _berryBushTargetFarms = true;
  float _berryBushMaxDist = 60.f;  // from a farmhouse
  int _berryBushMaxCount = 5;
  OrderedSet<Ref<PayableBush>> _berryBushes;
  float _lastBushPlacementTime = -1.f;

  float _wind = 0.f;
  float _windTarget = 0.f;
  float _windOffset = 0.f;
  float _windChangeTimer = 0.f;

  OrderedMap<Season, float> seasonTransitionPercentages;
  float _snowUpdateTimer = 0.f;

  OrderedSet<Ref<Grass>> _grass;
  OrderedSet<Ref<Grass>> _grassWithThicket;
  OrderedSet<Ref<Bridge>> _bridges;
  OrderedSet<Ref<SpriteRenderer>> _nonGroundTiles;
  std::vector<Ref<Foliage>> _foliage;
  size_t _foliageUpdateIdx = 0;
  bool _forceUpdateFoliage = false;

  int64_t _nextSpawnPostfix = 0;
  static constexpr uint32_t MaxBoarForests = 8;
  int deserializeWorldSeedHack = 0;                           ///< The island's seed as its record gave it.
  ConstArray<Ref<Forest>> boarViableForests{MaxBoarForests};  ///< Reused each winter frame.
};
