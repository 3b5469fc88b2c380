#pragma once

#include "common/scene/manager.h"
#include "common/units/side.h"
#include "economy/shops/idling_areas.h"
#include "economy/shops/shop_type.h"
#include "routine/handles.h"

class Payable;
class ShopTag;
enum class TechnologyAge;

/// Decides where the realm's shops stand. The castle asks for kinds of shop; each waits in a queue until there is room
/// behind walls of its age. Shops whose walls have fallen sink and queue again, and those that belong at the border
/// follow it outwards. The host plans, and the client mirrors.
class ShopPlanner : public Manager {
 public:
  struct ShopPlaceQueueData {
    ShopType shopType = ShopType::Bow;
    std::optional<Side> shopSide;
    int numItems = 0;  ///< The stock that it had when it was taken down.
  };

  static TechnologyAge GetTechAgeForShop(ShopType type);

  void QueueNewShopForPlacement(ShopType shopType, std::optional<Side> side = std::nullopt);
  bool IsPlacedOrQueued(ShopType type) const { return HasPlacedShop(type) || IsQueued(type); }
  const std::vector<ShopPlaceQueueData>& queuedShopPlacements() const { return _queuedShopPlacements; }

  // The shops that stand. Each adds and removes itself.
  void AddShop(Ref<SceneObject> shop);
  void RemoveShop(Ref<SceneObject> shop);
  /// Tells the client about a new shop.
  void NotifyShopPlaced(ShopType type, Ref<SceneObject> obj);
  void SetPlacedShop(ShopType type, Ref<SceneObject> value);
  Ref<SceneObject> GetPlacedShop(ShopType type) const { return _placedShops.at(size_t(type)); }
  /// Whether a shop of that kind stands and, if `go` is given, is that object.
  bool HasPlacedShop(ShopType type, Ref<SceneObject> go = nullptr) const;
  std::optional<float> GetShopPosition(ShopType type) const;
  const std::vector<Ref<SceneObject>>& shops() const { return _shops; }
  void EnableBarrels(bool enable) const;

  // Placing.
  /// The current biome's template for that kind, or none.
  Ref<SceneObject> GetShopPrefab(ShopType type) const;
  /// With `isPrimaryCall`, a shop that finds no room joins the queue.
  bool AttemptPlaceShop(ShopType type, std::optional<Side> side, bool isPrimaryCall, int numItems);
  /// The last three default to those of the kind's template.
  bool CanShopFit(ShopType type, float position, Ref<Payable> shopPrefabComp = nullptr, float localPositionOffset = 0.f,
                  TechnologyAge shopAge = {}) const;
  /// Where the search for a centre-out kind begins: the campfire, or in some biomes the realm's least extent.
  float CentreOutStart(ShopType type) const;
  void CreateShop(Ref<SceneObject> shopPrefab, ShopType type, float position, int numItems);
  /// Sees to it that the pike shops come as a pair.
  void ValidateSidedShopStatus();

  // The planner knows when the free ground changes, so it keeps the idling areas too.
  void UpdateIdlingPositions() { _idlingAreas.UpdateIdlingPositions(); }
  FloatRange GetIdlingArea(Ref<Mover> mover) { return _idlingAreas.GetIdlingArea(mover); }
  void RemoveIdlingMover(Ref<Mover> mover) { _idlingAreas.RemoveIdlingMover(mover); }

  // The queue is saved with the realm.
  void PopulateShopQueueData(std::vector<SerializableShopPlaceQueueData>& queuedShops) const;
  void ApplyShopQueueData(const std::vector<SerializableShopPlaceQueueData>& queuedShops);

  void Init() override;
  void OnStart() override { InitializeShopTypePrefabPairs(); }
  void OnLevelLoaded() override;
  /// The borders have moved, or a day has begun.
  void OnBorderUpdate();
  void OnDestroy() override;

  /// The shops of every biome; the current biome adds its own.
  std::vector<Ref<ShopTag>> shopPrefabs;

 private:
  /// The trigger argument that releases the first planning pass.
  static constexpr int initialValidateTrigger = 439584;

  void InitializeShopTypePrefabPairs();
  bool IsQueued(ShopType type) const;
  void RequestPlanning();
  void OnLayoutChanged();

  // The search for room, in shop_planner_placement.cpp.
  std::optional<Side> SideOpposite(ShopType other) const;
  std::optional<Side> ChooseSide(ShopType type, std::optional<Side> queuedSide) const;
  std::optional<float> FindPosition(ShopType type, std::optional<Side> side) const;
  std::optional<float> FindPositionFartherOut(ShopType type, Ref<Payable> shop, Side side) const;
  std::vector<Ref<Payable>> EdgeShopsOn(Side side) const;

  // The routines, in shop_planner_routines.cpp.
  void CreateRoutines();
  Routine::Steps PlanShops();
  /// Tries each waiting shop once, pausing after each that is placed.
  Routine::Steps PlaceQueuedShops(float pause);
  Routine::Steps ValidateShops();
  Routine::Steps ShuffleEdgePreferenceShops(Side side);
  Routine::Steps DespawnShop(ShopType type);
  static Routine::Steps DespawnBuildingRoutine(Ref<SceneObject> despawnObject);

  void RecvPlaceShop(ShopType type, Vector3 position, int netId);
  void RecvDespawnShop(ShopType type);

  std::map<ShopType, Ref<SceneObject>> shopTypePrefabPairs;
  std::array<Ref<SceneObject>, size_t(ShopType::Total)> _placedShops;
  std::vector<Ref<SceneObject>> _shops;
  std::vector<ShopPlaceQueueData> _queuedShopPlacements;
  IdlingAreas _idlingAreas;
  float levelLoadTime = 0.f;

  ISkein<> coreRoutine;  ///< Only on the host.
  ISkein<Side> shuffleEdgeRoutine;
  ISkein<> _validateShops;
  ISkein<ShopType> _despawnShop;
  ISkein<Ref<SceneObject>> _actuallyDespawnShop;
  std::vector<ISkein<Ref<SceneObject>>> _remoteDespawns;  ///< The client's, several of which may sink at once.
};
