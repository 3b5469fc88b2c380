#pragma once

#include "citizens/jobs/actor_tracker.h"
#include "citizens/jobs/job_assigner.h"
#include "citizens/pets/cat_status.h"
#include "common/scene/manager.h"
#include "common/units/ranges.h"
#include "common/units/side.h"
#include "economy/merchant/merchant_spawn_state.h"
#include "net/authority_req.h"
#include "realm/technology_age.h"
#include "routine/events/skein_value.h"
#include "saves/persistent.h"

class Archer;
class AudioEmitter;
class Banker;
class Beggar;
class BeggarCamp;
class Berserker;
class Boat;
class Cabin;
class Campfire;
class Castle;
class Cat;
class Catapult;
class Character;
class Chest;
class Crown;
class Dog;
class DogSpawn;
class Farmer;
class Farmhouse;
class Farmland;
class Fishable;
class Fisher;
class Forageable;
class Formation;
class Ghost;
class GuardSlot;
class Hermit;
class HidingSpot;
class Knight;
class Lighthouse;
class Monument;
class PayableBorder;
class PayableShield;
class PayableTree;
class Pikeman;
class Player;
class PopupSegment;
class Portal;
class StableKeeper;
class Steed;
class SteedSpawn;
class TeleporterExit;
class TimeStatue;
class Tower;
class Wall;
class Wharf;
class Workable;
class Worker;
class WreckPlaceholder;
enum class Deity;
enum class FormationType;
enum class HermitType;
enum class SteedType;

/// The realm of the island that is being played: who and what belongs to it, where it ends, whether it is day and
/// whether it is safe, and which soldier and citizen goes where. Its members register themselves, so that behaviour can
/// ask here instead of searching the scene.
///
/// A roster keeps the order in which its members came, and decisions that tie follow that order. Copy one before
/// walking it if the walk may change it. All positions are x coordinates.
class Dominion : public Manager, public Persistent::IBehaviour, public IAuthorityReq {
  REFLECTED

 public:
  template <class T>
  using Roster = OrderedSet<Ref<T>>;
  template <class T>
  using List = std::vector<Ref<T>>;
  template <class T>
  using Filter = std::function<bool(Ref<T>)>;

  struct GuardPosition {
    Side side = Side::Left;
    float x = 0.f;
  };

  static constexpr float crownLostGraceTimer = 2.5f;
  static constexpr float crownLostGraceDistance = 12.f;

  void Init() override;
  void OnLevelLoaded() override;
  /// Empties the rosters, between islands.
  void ResetLists();

  Event<> OnDayStart;
  Event<> OnDayEnd;
  Event<> OnBecameSafe;
  Event<> OnBecameUnsafe;
  Event<> OnCastleBuilt;
  Event<> OnBordersChanged;

  // ---- Citizens and animals

  const Roster<Character>& characters() const { return _characters; }
  const Roster<Beggar>& beggars() const { return _beggars; }
  const Roster<Worker>& Workers() const { return _workers; }
  const Roster<Farmer>& Farmers() const { return _farmers; }
  const Roster<Archer>& Archers() const { return _archers; }
  const Roster<Knight>& knights() const { return _knights; }
  const Roster<Pikeman>& Pikemen() const { return _pikemen; }
  const Roster<Berserker>& Berserkers() const { return _berserkers; }

  void AddCharacter(Ref<Character> character) { _characters.insert(character); }
  void RemoveCharacter(Ref<Character> character) { _characters.erase(character); }
  void AddBeggar(Ref<Beggar> beggar);
  void RemoveBeggar(Ref<Beggar> beggar) { _beggars.erase(beggar); }
  void AddWorker(Ref<Worker> worker);
  void RemoveWorker(Ref<Worker> worker);
  void AddFarmer(Ref<Farmer> farmer);
  void RemoveFarmer(Ref<Farmer> farmer);
  void AddFisher(Ref<Fisher> fisher) { fishingTracker._totalActors.insert(fisher); }
  void RemoveFisher(Ref<Fisher> fisher) { fishingTracker._totalActors.erase(fisher); }
  void AddArcher(Ref<Archer> archer) { _archers.insert(archer); }
  void RemoveArcher(Ref<Archer> archer) { _archers.erase(archer); }
  void AddKnight(Ref<Knight> knight);
  void RemoveKnight(Ref<Knight> knight);
  void AddPikeman(Ref<Pikeman> pikeman) { _pikemen.insert(pikeman); }
  void RemovePikeman(Ref<Pikeman> pikeman) { _pikemen.erase(pikeman); }
  void AddBerserker(Ref<Berserker> berserker);
  void RemoveBerserker(Ref<Berserker> berserker) { _berserkers.erase(berserker); }
  void AddStableKeeper(Ref<StableKeeper> keeper) { _stableKeepers.insert(keeper); }
  void RemoveStableKeeper(Ref<StableKeeper> keeper) { _stableKeepers.erase(keeper); }
  void AddSteed(Ref<Steed> steed);
  void RemoveSteed(Ref<Steed> steed) { std::erase(spawnedSteeds, steed); }
  void AddCat(Ref<Cat> cat);
  void RemoveCat(Ref<Cat> cat) { std::erase(cats, cat); }
  void SetCatStolen(Ref<Cat> cat);
  void ClearStolenCats() { stolenCats.clear(); }
  int GetNumCatsOnIsland() const { return static_cast<int>(cats.size() + stolenCats.size()); }

  Ref<Beggar> GetClosestBeggar(float x, const Filter<Beggar>& predicate = {}) const;
  Ref<StableKeeper> GetClosestStableKeeper(float x, bool skipAlreadyAssigned) const;

  List<Steed> spawnedSteeds;
  List<Cat> cats;
  std::vector<CatSaveStatusData> stolenCats;
  // These are kept by their members themselves.
  List<Dog> dogs;
  List<Hermit> hermits;
  List<SteedSpawn> steedSpawns;
  Roster<DogSpawn> dogSpawns;
  Ref<Banker> banker;
  MerchantSpawnState merchantSpawnState = MerchantSpawnState::NotSpawned;
  int NumStolenGems = 0;

  // ---- Buildings and places

  Ref<Campfire> campfire() const { return _campfire; }
  void AddCampfire(Ref<Campfire> campfire) { _campfire = campfire; }
  void RemoveCampfire(Ref<Campfire> campfire);
  /// The castle becomes the realm's centre.
  void SetCastle(Ref<Castle> newCastle);
  void CastleBuilt(Ref<Castle> newCastle);
  /// The centre as it was when this was first asked.
  float CampfireWorldPosition();

  const Roster<Portal>& AllPortals() const { return _portals; }
  const Roster<Chest>& GemChests() const { return _gemChests; }
  const Roster<Farmhouse>& GetFarmHouses() const { return _farmHouses; }
  const Roster<Wall>& walls() const { return _walls; }
  const Roster<Tower>& towers() const { return _towers; }

  void AddPortal(Ref<Portal> portal);
  void RemovePortal(Ref<Portal> portal);
  void AddTower(Ref<Tower> tower);
  void DestroyTower(Ref<Tower> tower) { _towers.erase(tower); }
  void AddGemChest(Ref<Chest> chest) { _gemChests.insert(chest); }
  void RemoveGemChest(Ref<Chest> chest) { _gemChests.erase(chest); }
  void AddBeggarCamp(Ref<BeggarCamp> camp) { BeggarCamps.insert(camp); }
  void RemoveBeggarCamp(Ref<BeggarCamp> camp) { BeggarCamps.erase(camp); }
  void AddFarmhouse(Ref<Farmhouse> farmhouse) { _farmHouses.insert(farmhouse); }
  void RemoveFarmhouse(Ref<Farmhouse> farmhouse) { _farmHouses.erase(farmhouse); }
  void AddPayableShield(Ref<PayableShield> stand) { _payableShields.insert(stand); }
  void RemovePayableShield(Ref<PayableShield> stand) { _payableShields.erase(stand); }
  void AddPayableTree(Ref<PayableTree> tree) { _payableTrees.insert(tree); }
  void RemovePayableTree(Ref<PayableTree> tree) { _payableTrees.erase(tree); }
  void SetCatapult(Ref<Catapult> catapult, Side side) { catapults[side] = catapult; }
  void RegisterHidingSpot(Ref<HidingSpot> spot);
  void UnregisterHidingSpot(Ref<HidingSpot> spot);

  Ref<BeggarCamp> GetClosestBeggarCamp(float x) const;
  Ref<Farmhouse> GetClosestFarmhouse(float x) const;
  Ref<Farmhouse> GetClosestFarmhouseThisSide(float x) const;
  Ref<Farmland> GetClosestFarmland(float x) const;
  /// Nearest to the campfire first.
  const List<HidingSpot>& GetHidingSpotList(Side side) const { return hidingSpots[side]; }
  Ref<PayableShield> GetPayableShieldLeftToRight(int index) const { return _payableShields.items().at(index); }
  int NumPayableShields() const { return static_cast<int>(_payableShields.size()); }
  /// False once the portals of all caves are destroyed.
  bool SpawningEnabled() const;

  /// Whether the member, or any of the members, lies strictly nearer to `x` than `minDistance`.
  static bool CheckIfIntersectSingle(float x, float minDistance, const auto& member) {
    return member && std::abs(member->x() - x) < minDistance;
  }
  /// Also drops a member that is gone from the caller's set.
  static bool CheckIfIntersect(float x, float minDistance, auto& members) {
    members.erase_if([](const auto& one) { return !one; });
    return std::ranges::any_of(members, [&](const auto& one) { return CheckIfIntersectSingle(x, minDistance, one); });
  }

  void ActivateMonuments();
  void DeactivateMonuments();
  void UpdateDaysLeft(int daysLeft);
  /// Withdraws the credit for having paid for a whole ship, unless both monarchs have earned it.
  void ResetSailAwayStats();

  float campfirePosition = 0.f;  ///< The realm's centre: the campfire, and later the castle.
  Ref<Castle> castle;
  bool castleBuilt = false;
  Roster<BeggarCamp> BeggarCamps;
  Roster<Farmland> Farmlands;
  Sided<Ref<Catapult>> catapults;
  // These are kept by their members themselves.
  List<Monument> monuments;
  Ref<Cabin> cabin;
  Ref<Wharf> wharf;
  Ref<Boat> boat;
  Ref<Lighthouse> lighthouse;
  Ref<WreckPlaceholder> wreckPlaceholder;
  Ref<TimeStatue> timeStatue;
  Ref<TeleporterExit> teleExitP1, teleExitP2;
  Ref<SceneObject> cameraMinX, cameraMaxX;

  // ---- Day and safety (dominion_day.cpp)

  bool isSafe() const { return _isSafe.value(); }
  const SkeinValue<bool>& iIsSafe() const { return _isSafe; }
  /// The realm becomes safe only by day, and only without danger.
  void CheckBecomeSafe();
  void BecomeSafe();
  void BecomeUnsafe();
  void OnDebugSkipDay();

  bool isDaytime = false;

  // ---- Borders (dominion_borders.cpp). A wall counts only inside its side's closest portal.

  void AddWall(Ref<Wall> wall);
  /// The wall fell in play.
  void DestroyWall(Ref<Wall> wall);
  /// The wall's object goes, as for an upgrade; the border stays until the replacement registers.
  void ReplaceWall(Ref<Wall> wall);
  /// In a moment, so that a burst of damage costs one calculation.
  void CalculateBorders();
  void CalculateBordersNow();
  /// Brings the banners to the borders.
  void MoveBorders();
  void CalculateForestEdges();
  void FindPortals();
  void FindClosestPortals();

  /// 0 is the innermost wall and -1 the outermost. None beyond those.
  Ref<Wall> GetWall(Side side, int order) const;
  float GetBorderSide(Side side, bool useIntactWall = false) const;
  Side GetBorderSideForPosition(float x) const { return SideOf(x - campfirePosition); }
  bool IsWithinWalls(float x) const { return x > border.left && x < border.right; }
  /// The era of the first wall beyond `x`.
  TechnologyAge GetTechAgeForPosition(float x) const;
  Ref<Portal> ClosestSpawner(Side side, bool checkOtherSideIfNoneFound = false);
  Ref<Portal> ClosestSpawnerOnSameSideOfCampfire(Ref<SceneObject> target);
  /// The way that an enemy can flee without meeting a wall.
  Side UnblockedSideToRetreatTo(Ref<SceneObject> target);
  /// Whether the object is a safe way inside the closest portals.
  bool IsBeforePortal(Ref<SceneObject> target) const;

  Sided<float> border;
  Sided<float> previousExtent;  ///< The border before its last calculation.
  Sided<Ref<SceneObject>> outerWall;
  Sided<Ref<SceneObject>> intactWall;  ///< The outermost that is intact.
  Sided<Ref<PayableBorder>> borderBanner;
  Sided<float> closestForest;
  Sided<Ref<Portal>> closestPortal;

  // ---- Soldiers (dominion_guards.cpp)

  /// While a horn call holds, that is the answer for both sides.
  GuardPosition GetGuardPosition(Side side, bool useIntactWall = true) const;
  bool HasOverrideGuardPosition() const { return _hasOverrideGuardPosition; }
  /// Calls the guards to a wall until the realm is safe. Repeating the call ends it, and answers false.
  bool TryHornCall(float tempGuardPosition, Ref<Wall> tempGuardWall, float hornWallOffset);

  void AddGuardSlot(Ref<GuardSlot> slot);
  void RemoveGuardSlot(Ref<GuardSlot> slot) { _guardSlots.erase(slot); }
  void DistributeArchers();
  void DistributeTowerArchers();
  void DistributeFreeArchers();
  /// Hands the nearest archers to a knight or a guard slot, but leaves `minFreeArchers` free.
  void FetchArchersForJob(Ref<SceneObject> jobObject, int numArchers, float maxRange = Mathf::MaxValue);
  void DistributePikemen();
  void DistributePikemenForSide(Side side);

  void CheckShouldSpawnShieldWall(Ref<Wall> destroyedWall);
  /// Only in Frostreach, and one to a side.
  Ref<Formation> TrySpawnShieldWall(Vector3 position, Side side, FormationType type);
  void TrySpawnActiveShieldWall(Side side, Vector3 position, float offsetFromOuterWall);

  /// Breaks the shield stands whose knights are gone.
  void RecalculateBanners();
  void RankKnights();
  int NumKnightsOnSide(Side side) const;
  void ActivateStatueBuffForCollection(Deity deity);

  Sided<Ref<Formation>> shieldWalls;

  // ---- Jobs (dominion_jobs.cpp)

  void AddWork(Ref<Workable> work);
  void RemoveWork(Ref<Workable> work) { workTracker._totalJobs.erase(work); }
  bool CheckWork(Ref<Workable> work) const { return workTracker._totalJobs.contains(work); }
  bool WorkAvailable() const { return !workTracker._totalJobs.empty(); }
  const Roster<Workable>& GetTotalWork() const { return workTracker._totalJobs; }
  void ReassignWork();

  void AddForage(Ref<Forageable> forage);
  void RemoveForage(Ref<Forageable> forage);
  bool CheckForage(Ref<Forageable> forage) const { return forageTracker._totalJobs.contains(forage); }
  bool ForageAvailable() const { return !forageTracker._totalJobs.empty(); }
  void ReassignForages();

  void AddFishing(Ref<Fishable> fishing);
  void RemoveFishing(Ref<Fishable> fishing) { fishingTracker._totalJobs.erase(fishing); }
  bool CheckFishing(Ref<Fishable> fishing) const { return fishingTracker._totalJobs.contains(fishing); }
  bool FishingAvailable() const { return !fishingTracker._totalJobs.empty(); }
  void ReassignFishing();

  void AddFarmland(Ref<Farmland> farmland);
  void RemoveFarmland(Ref<Farmland> farmland);
  void ReassignFarms();

  /// The one solver that all kinds of job share.
  JobAssigner& jobAssigner() { return _jobAssigner; }

  // ---- Monarchs and crowns (dominion_monarchs.cpp)

  /// Player two only while two take part.
  Ref<Player> GetPlayer(int playerId) const;
  Ref<Player> GetNearestPlayer(float x, const Filter<Player>& predicate) const;
  Ref<Player> GetNearestPlayer(float x, bool withCrown = false) const;
  Ref<Player> GetNearestUntransformedPlayer(float x, bool withCrown) const;
  Ref<Crown> GetDroppedCrown(int playerId) const;
  Ref<Crown> GetNearestDroppedCrown(float x) const;
  /// What a thief heads for: the nearer of a crowned monarch and a dropped crown.
  Ref<SceneObject> GetNearestPlayerOrCrown(float x) const;
  /// Those that are worn, or lie where a monarch can still get them. The reign ends with the last.
  int GetCrownsLeft() const;
  /// When player two has left, player one inherits a crown if needed.
  void CheckCrownsAfterCoop();
  void UpdatePlayerAvatars();
  /// The guide of that monarch, which the host spawns when it is first needed.
  Ref<Ghost> GetGhost(bool forPlayerTwo = false);

  void SpawnStartingBeggars();
  void SpawnStartingPeasants();
  void SpawnStartingCoins(bool freshStart, std::optional<int> overrideCoins = {}, std::optional<int> overrideGems = {},
                          bool centerOnCastle = false);

  Ref<Player> playerOne, playerTwo;
  Ref<Crown> droppedP1Crown, droppedP2Crown;
  Ref<Ghost> mainGhost, playerTwoGhost;

  // ---- The palisade in the background (dominion_background.cpp)

  void AcquireWallSegments();
  /// Raises the segments between the innermost walls.
  void SetCampBGActive(TechnologyAge age);

  Ref<SceneObject> _bgWallParent;
  List<PopupSegment> bgWallSegments;  ///< From left to right.

  // ---- Technology, co-op and the save (dominion_network.cpp)

  bool StoneBuildingUnlocked() const;
  bool IronBuildingUnlocked() const;
  /// On the host these only tell the client: the campaign's record is what counts there.
  void SetStoneBuildingUnlocked(bool unlocked);
  void SetIronBuildingUnlocked(bool unlocked);
  void SetMinimumTechAge(TechnologyAge newAge);

  void CatchupTech();
  void CatchupMerchant();
  void SendFreeSteedSpawn(Ref<Steed> steed);

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void HandleAuthorityChange(bool newAuthorityState) override;

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- Settings

  float dayStart = 6.f;  ///< The game hours between which it is day.
  float dayEnd = 20.f;
  float minDominionExtents = 4.f;  ///< How far a side without a wall reaches.
  int minFreeArchers = 2;
  float workPortalDistance = 6.f;  ///< No job is handed out this near to a portal.
  int maxPikemenPerWall = 4;
  float occupyTowerDistance = 25.f;  ///< Towers that lie deeper inside the border than this stay empty.
  Ref<AudioEmitter> waveDefeatedSound;
  Ref<PayableBorder> borderPrefab;
  Ref<Formation> passiveShieldWallPrefab;
  Ref<Formation> activeShieldWallPrefab;
  Ref<Ghost> ghostPrefab;

 private:
  /// Unlike GetBorderSideForPosition, this counts the centre itself as left.
  Side SideOfWall(float x) const { return x > campfirePosition ? Side::Right : Side::Left; }
  Task FinishLevelLoad();

  bool IsDayHour() const;
  void StartDay();
  void EndDay();
  Task PlayDawnSound();
  void CheckDeityExpiration();

  void UpdateBorderTimers();
  bool CountsFor(Side side, Ref<Wall> wall) const;
  Ref<SceneObject> FindOutermostWall(Side side, bool mustBeIntact) const;
  void CalculateBorderOnSide(Side side);
  void InsertOrderedWall(Ref<Wall> wall);
  void MoveBorderOnSide(Side side);
  void HandleOnForestSizeChanged();

  List<Wall> MannedWalls(Side side) const;

  void SetupPlayerIDs();
  void UpdatePlayerIDs();
  void HandleOnP2JoinLeave(bool joined);
  void CheckCrownsAtLaunch();
  void Scatter(Ref<SceneObject> prefab, int count, FloatRange offsets) const;

  void SetupBGComponent();
  void UpdateBGIndeces();
  /// The segments from the camp's edge outwards.
  List<PopupSegment> SegmentsOutwards(Side side) const;
  void SetBGBorderPoint(Side side, float extent);
  void RecalculateBGSectionAges(Side side);

  void RegisterStaticCalls();
  void SendTechState(bool isStone, bool status);
  void RecvTechState(bool isStone, bool status);
  void RecvSpawnP2(float x);
  void RecvMerchantState(MerchantSpawnState state);
  void RecvFreeSteed(SteedType type, int netID, float x);
  void RecvDespawnPseudodyn(int netID);
  void RecvSpawnShip();
  void RecvHermit(HermitType type, bool spawn, std::optional<Vector3> position);
  void RecvDog(Color color, Vector3 position, int dogId);

  Roster<Character> _characters;
  Roster<Beggar> _beggars;
  Roster<Worker> _workers;
  Roster<Farmer> _farmers;
  Roster<Archer> _archers;
  Roster<Knight> _knights;
  Roster<Pikeman> _pikemen;
  Roster<Berserker> _berserkers;
  Roster<StableKeeper> _stableKeepers;
  std::array<Ref<Player>, 2> _activePlayers;

  Ref<Campfire> _campfire;
  std::optional<float> _campfireWorldPosition;
  Roster<Wall> _walls;
  Sided<List<Wall>> _orderedWalls;  ///< From the campfire outwards.
  Roster<Tower> _towers;
  Roster<GuardSlot> _guardSlots;
  Roster<Farmhouse> _farmHouses;
  Roster<Portal> _portals;
  Roster<Chest> _gemChests;
  Roster<PayableShield> _payableShields;
  Roster<PayableTree> _payableTrees;
  Sided<List<HidingSpot>> hidingSpots;

  ActorTracker<Worker, Workable> workTracker;
  ActorTracker<Farmer, Forageable> forageTracker;
  ActorTracker<Fisher, Fishable> fishingTracker;
  JobAssigner _jobAssigner;

  SkeinValue<bool> _isSafe{false};
  // The guard line that a horn call holds, until the next call toggles it or the realm is safe.
  bool _hasOverrideGuardPosition = false;
  Side _overrideGuardSide = Side::Left;
  float _overrideGuardPosition = 0.f;
  Ref<Wall> _overrideGuardWall;
  float _moveBordersTime = Mathf::MaxValue;
  float _calculateBordersDelay = 0.f;

  Sided<int> _cachedBGIndex;     ///< The outermost segments of the camp.
  int _cachedBGCentreIndex = 0;  ///< The segment nearest to the centre; -1 without segments.

  bool clientsideStoneTechCapture = false;
  bool clientsideIronTechCapture = false;
};
