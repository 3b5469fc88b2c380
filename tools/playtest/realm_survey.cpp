#include "playtest/realm_survey.h"

#include "buildings/castle/banker.h"
#include "buildings/castle/castle.h"
#include "buildings/ship/boat.h"
#include "buildings/ship/boat_sail_position.h"
#include "buildings/ship/boat_summoning_bell.h"
#include "buildings/ship/payable_boat.h"
#include "buildings/ship/wharf.h"
#include "buildings/ship/wreck_placeholder.h"
#include "buildings/walls/wall.h"
#include "citizens/beggar_camp.h"
#include "citizens/character.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "economy/border/payable_border.h"
#include "economy/citizen_house_payable.h"
#include "economy/merchant/merchant.h"
#include "economy/payable_manager.h"
#include "economy/payable_upgrade.h"
#include "economy/shops/payable_shield.h"
#include "economy/shops/payable_shop.h"
#include "economy/shops/shop_planner.h"
#include "economy/statues/time_statue.h"
#include "economy/wilds/payable_tree.h"
#include "enemies/enemy.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/payable_bomb_purchase.h"
#include "enemies/portals/payable_forge.h"
#include "enemies/portals/portal.h"
#include "enemies/units/crown_stealer.h"
#include "enemies/waves/enemy_manager.h"
#include "flow/progress_helper.h"
#include "monarch/player.h"
#include "realm/clock/director_event.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "realm/season.h"
#include "realm/technology_age.h"
#include "soldiers/archer.h"
#include "soldiers/guard_slot.h"
#include "soldiers/knight.h"
#include "soldiers/npc_shield_user.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "units/droppables/droppable.h"
#include "units/droppables/droppable_shield.h"
#include "units/droppables/droppable_tool.h"
#include "units/wallet/wallet.h"
#include "world/cave/cave_helper.h"
#include "world/cave/sided_cave_data.h"

namespace {

constexpr float ridingSpeed = 2.6f;
constexpr float farthestWall = 32.f;
// What a first wall on the side that no gate faces is wanted at least: within a bow's saving margin.
constexpr float quietSideWall = 72.f;
// How far from a wall's site a tree may stand and still hold its wood over the site.
constexpr float treeReachOverSite = 5.f;
constexpr float portalBerth = 10.f;
constexpr int manyArchers = 10;
// Beyond this many archers the coins go to the walls, the castle and the knights rather than to more bows.
constexpr int enoughArchers = 40;
// What the bomb's two payments at the cave take, and a few coins to lose to a troll's blow inside.
constexpr int coinsForTheCave = 10;
/// How long before dawn, and how far inside the wall, the monarch waits by a cave's side.
constexpr float hoursOfTheDawnWatch = 2.f;
constexpr float dawnWatchBerth = 2.f;
// Of the cave's side. The keep has one shield stand on each side, so each side keeps one knight of its own until the
// boat brings more; the escort takes a second when there is one.
constexpr int escortKnights = 1;
constexpr int knightsWanted = 5;
// Of the side whose gate the knights charge. A later island's gate before the cave stands far out: a lone knight and
// his band fell before it charge after charge, where three bands together brought it down.
constexpr int chargeKnights = 3;
// The archers who follow each knight or squire.
constexpr int archersPerKnight = 4;
// The archers of a bomb's escort.
constexpr int escortBand = 2;
// An assault begins early in the day, so that the bomb reaches the cave before dusk: the knights' charge at the gate
// before the cave takes this much of the day, and the bomb, once the monarch has ridden to its shop, this much.
constexpr float secondsForTheWayToTheCave = 120.f;
constexpr float secondsFromTheShopToTheCave = 60.f;
// The hour by which a night's charge at the cliff's gate sets out, to fell it before the coming day's wave.
constexpr float latestNightCharge = 3.f;
constexpr int daysToTakeTheCave = 60;
// Workers run to a bomb so fast, two of them roll it so fast, and the payment at the cave's mouth and the way in take
// about so long.
constexpr float workersRunSpeed = 1.4f;
constexpr float bombRollSpeed = 1.2f;
constexpr float secondsAtTheMouth = 20.f;
// Where the workers wait behind the cave side's outer wall, they reach the bomb's shop by the cliff within this long.
constexpr float secondsForTheBombsWorkers = 30.f;
// The castle whose keep has the shield stands.
constexpr int keepLevel = 6;
constexpr int stoneWallLevel = 4;
// The border's banner stands only beyond this distance from the camp.
constexpr float bannerDistance = 16.f;
constexpr int ironWallLevel = 5;
constexpr int lowHourglass = 4;
// The day whose dawn ends the first island's first red moon.
constexpr int firstRedMoonPassed = 6;
// How long the boat waits after the bell for its crew to walk aboard; a crew still short after that is left behind.
// The knights walk the length of a later island, some 250 units at 1.4 a second, while the monarch waits by the boat.
constexpr float secondsForTheCrew = 150.f;
// The bell is rung while so much of the day is left, so that the crew walks by daylight.
constexpr float daylightForTheCrew = 60.f;

Dominion& Realm() { return *Managers::Inst()->dominion; }

/// The number that a template's name ends in: 2 for "Wall2".
int LevelOf(const SceneObject& building) {
  const std::string& path = building.resourcePath();
  return !path.empty() && std::isdigit(path.back()) ? path.back() - '0' : 0;
}
int LevelOf(const SceneMember& building) { return LevelOf(*building.object()); }

bool IsKind(const SceneMember& building, std::string_view kind) {
  const std::string& path = building.object()->resourcePath();
  return path.substr(path.rfind('/') + 1).starts_with(kind);
}

/// The campfire is the castle before its first upgrade; a biome may swap the later castles for its own, of another
/// name.
bool IsCastle(const SceneMember& building) {
  return IsKind(building, "Castle") || IsKind(building, "Campfire") ||
         (Realm().castle && building.object() == Realm().castle->object());
}

}  // namespace

/// What the scene holds, each kind looked up once, when first asked for: a survey serves one decision, while the scene
/// stands still, and a large realm has so many payables that walking the whole scene again for each of them made the
/// player's every choice slow.
class RealmSurvey::SceneLists {
 public:
  const std::vector<Ref<PayableShop>>& Shops() { return Listed(_shops); }
  const std::vector<Ref<PayableUpgrade>>& Upgrades() { return Listed(_upgrades); }
  const std::vector<Ref<PayableBombPurchase>>& BombShops() { return Listed(_bombShops); }
  const std::vector<Ref<PayableShield>>& Stands() { return Listed(_stands); }
  const std::vector<Ref<BoatSummoningBell>>& Bells() { return Listed(_bells); }
  const std::vector<Ref<DroppableArmor>>& Armour() { return Listed(_armour); }
  const std::vector<Ref<SceneObject>>& Workers() {
    if (!_workers) _workers = Scenes::FindAllWithTag(Tags::Worker);
    return *_workers;
  }
  const Ref<BoatSailPosition>& Sail() {
    if (!_sail) _sail = Scenes::FindComponent<BoatSailPosition>();
    return *_sail;
  }

 private:
  template <class T>
  static const std::vector<Ref<T>>& Listed(std::optional<std::vector<Ref<T>>>& list) {
    if (!list) list = Scenes::FindComponents<T>();
    return *list;
  }

  std::optional<std::vector<Ref<PayableShop>>> _shops;
  std::optional<std::vector<Ref<PayableUpgrade>>> _upgrades;
  std::optional<std::vector<Ref<PayableBombPurchase>>> _bombShops;
  std::optional<std::vector<Ref<PayableShield>>> _stands;
  std::optional<std::vector<Ref<BoatSummoningBell>>> _bells;
  std::optional<std::vector<Ref<DroppableArmor>>> _armour;
  std::optional<std::vector<Ref<SceneObject>>> _workers;
  std::optional<Ref<BoatSailPosition>> _sail;
};

RealmSurvey::RealmSurvey(Ref<Player> monarch)
    : homeX(Realm().campfirePosition), _monarch(monarch), _scene(std::make_unique<SceneLists>()) {
  const Director& clock = *Managers::Inst()->director;
  day = clock.CurrentIslandDays();
  daysThisVisit = std::max(day - clock.landedOnIslandDay() + 1, 1);
  _secondsToDusk = Realm().isSafe() ? (Realm().dayEnd + 1.f - clock.currentTime()) * clock.secondsPerInGameHour : 0.f;
  _castleLevel = Realm().castle ? LevelOf(*Realm().castle) : 0;
  for (const Ref<Character>& subject : Realm().characters()) ++_professions[subject->tag()];
  // The round shields of the north are taken up by archers and workers, not by peasants.
  for (const Ref<PayableShop>& shop : _scene->Shops()) {
    if (!shop->itemPrefab || !shop->itemPrefab->CompareTag(Tags::NpcShield)) _toolsOnRacks += shop->GetItemCount();
  }
  // The forge, which the castle of iron asks for, waits for the scythe's shop, and both for room.
  _isRoomWanted = std::ranges::any_of(Managers::Inst()->shopPlanner->queuedShopPlacements(), [](const auto& queued) {
    return queued.shopType == ShopType::Scythe || queued.shopType == ShopType::Forge;
  });
  _wallForTheForge = FindWallForTheForge();
  for (const Ref<PayableUpgrade>& ruin : _scene->Upgrades()) {
    _hasQuarryToOpen = _hasQuarryToOpen || (IsKind(*ruin, "QuarryRuin") && !Realm().StoneBuildingUnlocked());
    _hasMineToOpen = _hasMineToOpen ||
                     (IsKind(*ruin, "MineRuin") && Realm().StoneBuildingUnlocked() && !Realm().IronBuildingUnlocked());
  }
}

RealmSurvey::~RealmSurvey() = default;

Ref<SceneObject> RealmSurvey::FindWallForTheForge() const {
  // The forge stands only where the nearest wall beyond it is of iron. A realm that pushed its walls out leaves the
  // stretches behind its inner walls of wood or stone, and its iron one full of towers and farms: the forge waits for
  // ever unless the wall that closes a stretch with room enough for it is raised to iron. The stretches are looked at
  // from where the planner begins to look for a place, outwards, and trees count as cleared, since they are felled.
  const ShopPlanner& planner = *Managers::Inst()->shopPlanner;
  const bool isWaiting = std::ranges::any_of(planner.queuedShopPlacements(),
                                             [](const auto& queued) { return queued.shopType == ShopType::Forge; });
  if (!isWaiting || !planner.HasPlacedShop(ShopType::Scythe) || !Realm().IronBuildingUnlocked()) return nullptr;
  const Ref<SceneObject> prefab = planner.GetShopPrefab(ShopType::Forge);
  const Ref<Payable> forge = prefab ? prefab->GetComponent<Payable>() : nullptr;
  if (!forge || !(forge->payablePlacementExclusionDistance > 0.f)) return nullptr;
  const float reach = forge->payablePlacementExclusionDistance;
  const Sided<float>& border = Realm().border;
  const float end = std::max(std::abs(border.left), std::abs(border.right));
  for (float p = planner.CentreOutStart(ShopType::Forge); p < end; p += 0.2f * reach) {
    for (const float x : {p, -p}) {
      if (x > 0.f ? x >= border.right - 1.f : x <= border.left + 1.f) continue;
      if (Managers::Inst()->payables->OverlapsAnyExclusions(x + forge->payablePlacementExclusionOffset.x, reach,
                                                            true)) {
        continue;
      }
      const Side side = x > Realm().campfirePosition ? Side::Right : Side::Left;
      for (int order = 0; const Ref<Wall> wall = Realm().GetWall(side, order); ++order) {
        if (std::abs(wall->x() - homeX) <= std::abs(x - homeX)) continue;
        // Already of iron, only trees stand in the way.
        return wall->wallEraLevel < TechnologyAge::Iron ? wall->object() : nullptr;
      }
    }
  }
  return nullptr;
}

int RealmSurvey::Count(std::string_view profession) const {
  const auto found = _professions.find(profession);
  return found == _professions.end() ? 0 : found->second;
}

std::string RealmSurvey::Summary() const {
  const auto wallLevel = [](Side side) {
    const Ref<SceneObject> outer = Realm().outerWall[side];
    return outer ? LevelOf(*outer) : -1;
  };
  return Format(
      "coins {0}, archers {1}, workers {2}, peasants {3}, farmers {4}, squires {5}, knights {6}, castle {7}, "
      "walls {8}/{9}, stone {10}, iron {11}, escorts {12}/{13}, vagrants' camps {14}, citizen houses {15}",
      _monarch->coins(), Count(Tags::Archer), Count(Tags::Worker), Count(Tags::Peasant), Count(Tags::Farmer),
      Count(Tags::Squire), Count(Tags::Knight), _castleLevel, wallLevel(Side::Left), wallLevel(Side::Right),
      Realm().StoneBuildingUnlocked(), Realm().IronBuildingUnlocked(), EscortOf(Side::Left), EscortOf(Side::Right),
      Scenes::FindComponents<BeggarCamp>().size(), Scenes::FindComponents<CitizenHousePayable>().size());
}

std::string RealmSurvey::CoinsLine() const {
  std::map<std::string, int, std::less<>> pockets;
  int held = 0;
  for (const Ref<Character>& subject : Realm().characters()) {
    if (!subject->wallet || subject->wallet->coins() == 0) continue;
    pockets[subject->tag()] += subject->wallet->coins();
    held += subject->wallet->coins();
  }
  std::string byProfession;
  for (const auto& [profession, coins] : pockets)
    byProfession += Format("{0}{1} {2}", byProfession.empty() ? "" : ", ", profession, coins);
  int lying = 0;
  for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) {
    if (!coin->isGem && !coin->IsFake() && !coin->pickedUp()) ++lying;
  }
  const Ref<Banker> banker = Scenes::FindComponent<Banker>();
  std::vector<Ref<PayableUpgrade>> walls;
  for (const Ref<PayableUpgrade>& upgrade : _scene->Upgrades()) {
    if (IsKind(*upgrade, "Wall")) walls.push_back(upgrade);
  }
  std::ranges::stable_sort(walls, {}, [](const Ref<PayableUpgrade>& wall) { return wall->x(); });
  std::string sites;
  for (const Ref<PayableUpgrade>& wall : walls) {
    sites += Format("{0}{1} at {2} for {3}, wanted {4}", sites.empty() ? "" : "; ", wall->object()->name(),
                    static_cast<int>(wall->x() - homeX), wall->price, static_cast<int>(Desire(wall)));
  }
  return Format("subjects hold {0} ({1}), {2} lie about, the bank holds {3}; walls: {4}", held, byProfession, lying,
                banker ? banker->stashedCoins() : 0, sites);
}

// What a standing cave's assault still waits for, that the log may tell why no bomb is bought.
std::string RealmSurvey::CaveLine() const {
  for (const Ref<PayableBombPurchase>& shop : _scene->BombShops()) {
    const SidedCaveData& cave = Managers::Inst()->caveHelper->GetData(shop->side);
    if (!cave.state || cave.IsDestroyed()) continue;
    const std::string waitsFor = AssaultWaitsFor(shop->side, shop->x());
    return Format("the cave on the {0} {1}", shop->side, waitsFor.empty() ? "ready" : "waits for " + waitsFor);
  }
  return {};
}

// The day's wave leaves the cliff's gate early, and the workers then walk a long way to the bomb: the bomb is paid for
// soon after dawn or not that day. Ridden from the camp at dawn, the cliff's shop was reached after that time, day
// after day. Once the night's greed are gone from that side, the monarch waits at its wall for the dawn.
std::optional<float> RealmSurvey::PostBeforeDawn() const {
  const float hour = Managers::Inst()->director->currentTime();
  if (Realm().isSafe() || hour > Realm().dayStart || hour < Realm().dayStart - hoursOfTheDawnWatch) return std::nullopt;
  for (const Ref<PayableBombPurchase>& shop : _scene->BombShops()) {
    const SidedCaveData& cave = Managers::Inst()->caveHelper->GetData(shop->side);
    if (!cave.state || cave.IsDestroyed() || cave.CurrentState() != CaveState::None) continue;
    if (IsGateBeforeCave(shop->side) || AreEnemiesOut(shop->side) || EscortOf(shop->side) < escortKnights) continue;
    return Realm().border[shop->side] + (shop->side == Side::Left ? 1.f : -1.f) * dawnWatchBerth;
  }
  return std::nullopt;
}

bool RealmSurvey::IsNorth() {
  return std::ranges::any_of(Realm().Archers(),
                             [](const Ref<Archer>& archer) { return archer && archer->GetComponent<NpcShieldUser>(); });
}

bool RealmSurvey::IsWalled() const { return Realm().intactWall.left && Realm().intactWall.right; }
bool RealmSurvey::HasWallEachSide() const { return Realm().outerWall.left && Realm().outerWall.right; }

// The nights grow, and a red moon comes: the walls towards the greed's gates stand two levels high before the coins go
// to the boat.
bool RealmSurvey::AreGatesFaced(int level) const {
  return std::ranges::all_of(BothSides, [this, level](Side side) {
    const Ref<SceneObject> outer = Realm().outerWall[side];
    return !FacesGate(side) || (outer && LevelOf(*outer) >= level);
  });
}

bool RealmSurvey::IsSafeToVisit(float x, bool isForTheCave, bool isOneWay) const {
  if (Realm().IsWithinWalls(x)) return true;
  // A crown stealer that a wave brings by day runs for the crown from afar, and outruns a tired steed.
  if (StealerOut(x < homeX ? Side::Left : Side::Right)) return false;
  for (const Ref<Portal>& portal : Realm().AllPortals()) {
    if (isForTheCave && portal->type == Portal::Type::Cliff) continue;
    const bool isInTheWay =
        (portal->x() - homeX) * (x - homeX) > 0.f && std::abs(portal->x() - homeX) < std::abs(x - homeX) + portalBerth;
    if (isInTheWay && portal->state == Portal::State::Open) return false;
  }
  // Home by dusk is behind the walls: the ride back ends at that side's border. Counted to the camp, a wharf at the far
  // end of a long island lay more than a day's ride away, and the realm never sailed on.
  const float back = isOneWay ? 0.f : std::abs(x - Realm().border[x < homeX ? Side::Left : Side::Right]);
  return (std::abs(x - _monarch->x()) + back) / ridingSpeed < _secondsToDusk;
}

// On the frost's second island the wharf stands 190 units beyond the wall of the side that no gate faces: there and
// back is longer than a day's ride, so its planks were paid for only on a day when the monarch happened to be out that
// way, and the realm stood 120 days on the island. No greed walk that side by night, and the monarch rides home late.
bool RealmSurvey::IsOneWayVisit(Ref<Payable> payable) const {
  if (payable.Is<BoatSummoningBell>()) return true;
  const bool isWayOff = payable.Is<Wharf>() || payable.Is<PayableBoat>() || payable->GetComponent<WreckPlaceholder>();
  return isWayOff && !FacesGate(Realm().GetBorderSideForPosition(payable->x())) && IsVoyage(payable);
}

Ref<CrownStealer> RealmSurvey::StealerOut(Side side) {
  const float homeX = Realm().campfirePosition;
  Ref<CrownStealer> nearest;
  for (const Ref<Enemy>& enemy : Managers::Inst()->enemies->AllEnemies()) {
    const auto stealer = enemy.As<CrownStealer>();
    const Ref<Damageable> body = stealer ? stealer->GetComponent<Damageable>() : nullptr;
    if (!body || body->isDead || !stealer->activeInHierarchy() || stealer->shouldRetreat ||
        stealer->state() == CrownStealer::State::Retreat || Realm().IsWithinWalls(stealer->x()) ||
        (stealer->x() < homeX) != (side == Side::Left))
      continue;
    if (!nearest || std::abs(stealer->x() - homeX) < std::abs(nearest->x() - homeX)) nearest = stealer;
  }
  return nearest;
}

float RealmSurvey::DesireForRecruit() const {
  if (_castleLevel == 0) return 0.f;
  const int unemployed = Count(Tags::Peasant) - _toolsOnRacks;
  // Past enough archers only the peasants who would take up the forge's shields are wanted.
  if (unemployed >= 2 || (Count(Tags::Archer) >= enoughArchers && !WantsSquires(_toolsOnRacks))) return 0.f;
  // On a later island, whose nights are those of a reign weeks old, a realm short of archers or workers recruits even
  // while it saves for the castle or the knights' armour: without them no wall is mended and no coin is earned, and the
  // savings never come; twenty archers hold those nights. The first island's coins go to its walls and the boat.
  const bool isFirstIsland = Managers::Inst()->progressHelper->CurrentLand() == 0;
  if (!isFirstIsland && (Count(Tags::Archer) < 2 * manyArchers || Count(Tags::Worker) < 2)) return 70.f;
  if (Count(Tags::Archer) + Count(Tags::Worker) + Count(Tags::Peasant) < 8) return 70.f;
  // The first red moon comes on the fifth night, and takes the wall before the gate from a handful of archers: while
  // vagrants wait in their camps, the realm recruits them to ten bows before it farms or raises its castle.
  return IsShortOfBows() ? 57.f : 35.f;
}

bool RealmSurvey::IsShortOfBows() const {
  return _castleLevel > 0 && Managers::Inst()->progressHelper->CurrentLand() == 0 && Count(Tags::Archer) < manyArchers;
}

float RealmSurvey::Desire(Ref<Payable> payable) const {
  if (payable->needsGems) return 0.f;
  // The hourglass of a doomed island: when its sand runs out the night never ends, and the island is lost with its
  // cave still standing. Two coins buy a day; it is kept well filled, and never let run low.
  if (const auto hourglass = payable.As<TimeStatue>()) return hourglass->daysRemaining < lowHourglass ? 93.f : 55.f;
  if (const float assault = DesireForAssault(payable); assault > 0.f) return assault;
  if (const auto shop = payable.As<PayableShop>()) return DesireForTool(*shop);
  if (const float voyage = DesireForVoyage(payable); voyage > 0.f) return voyage;
  if (const auto upgrade = payable.As<PayableUpgrade>()) return DesireForUpgrade(*upgrade);
  // A tree inside the walls keeps the shops that the castle asks for from finding room: the workers fell it.
  if (payable.Is<PayableTree>()) {
    if (Count(Tags::Worker) == 0) return 0.f;
    if (_isRoomWanted && Realm().IsWithinWalls(payable->x())) return 65.f;
    // A wood that has grown over the next wall's site keeps it from being built: the trees nearest it are felled.
    return IsOverWantedWallSite(payable->x()) ? 65.f : 0.f;
  }
  // A vagrants' camp whose woods were felled has left a house, whose residents come out for a coin as the vagrants did.
  // One is called out only with a bow's price besides: the last coin spent on a peasant who has no tool to take up
  // earned nothing, and the bow that would have hunted was never bought.
  if (payable.Is<CitizenHousePayable>()) {
    int bow = 0;
    for (const Ref<PayableShop>& shop : _scene->Shops()) {
      if (shop->itemPrefab && shop->itemPrefab->CompareTag(Tags::Bow)) bow = std::max(bow, shop->price);
    }
    return _monarch->coins() >= payable->price + bow ? DesireForRecruit() : 0.f;
  }
  // The merchant's price comes back threefold with the load that he fetches once paid. On a later island, whose realm
  // saves for a bomb or a wharf that the coins of a day do not reach, he is paid ahead of the savings: on the oak's
  // third island, saving first for the bomb and then for the wharf, the realm left him waiting fifty days running while
  // a coin or two came in each day, and the wharf went up a stage every third day.
  if (!payable.Is<Merchant>()) return 0.f;
  return Managers::Inst()->progressHelper->CurrentLand() == 0 ? 60.f : 90.f;
}

// The assault is ready only in the morning: past noon it waits for more daylight. On the bamboo's third island the
// coins that came in after noon went to bows and the residents of a citizen house, and each morning found the purse
// short of the bomb again, for weeks: the bomb is saved for through the afternoon too.
float RealmSurvey::DesireToSaveFor(Ref<Payable> payable) const {
  const auto shop = payable.As<PayableBombPurchase>();
  const bool isLaterIsland = Managers::Inst()->progressHelper->CurrentLand() > 0;
  if (shop && isLaterIsland && AssaultWaitsFor(shop->side, shop->x()) == "more daylight") return 97.f;
  return Desire(payable);
}

bool RealmSurvey::IsOverWantedWallSite(float x) const {
  return std::ranges::any_of(_scene->Upgrades(), [&](const Ref<PayableUpgrade>& site) {
    // A wood reaches over the site from the trees before it too, between the wall that stands and the site: those are
    // felled, the nearest first, until the wood no longer covers the site.
    const Ref<SceneObject> outer = Realm().outerWall[Realm().GetBorderSideForPosition(site->x())];
    const float there = std::abs(x - homeX);
    const bool isBefore = there > (outer ? std::abs(outer->x() - homeX) : 0.f) && there < std::abs(site->x() - homeX);
    return IsKind(*site, "Wall") && LevelOf(*site) == 0 && (std::abs(site->x() - x) < treeReachOverSite || isBefore) &&
           (site->x() - homeX) * (x - homeX) > 0.f &&
           site->IsLockedForReason(_monarch, LockedReason::InvalidRegion) == LockedReason::InvalidRegion &&
           DesireForWall(*site, 0) > 0.f;
  });
}

float RealmSurvey::DesireForTool(PayableShop& shop) const {
  if (!shop.itemPrefab) return 0.f;
  const int archers = Count(Tags::Archer);
  const int stock = shop.GetItemCount();
  // In the north an archer follows a knight only with a round shield, and a knight without archers never charges the
  // gate before the cave: each knight wants his four.
  if (shop.itemPrefab->CompareTag(Tags::NpcShield)) {
    const int shielded = static_cast<int>(std::ranges::count_if(Realm().Archers(), [](const Ref<Archer>& archer) {
      const Ref<NpcShieldUser> user = archer ? archer->GetComponent<NpcShieldUser>() : nullptr;
      return user && user->HasShield();
    }));
    // Only a walled realm with archers to spare: trolls that come in carry shields away from the racks.
    const bool isSpare = IsWalled() && Count(Tags::Archer) >= manyArchers;
    return isSpare && shielded + stock < 4 * Count(Tags::Knight) ? 75.f : 0.f;
  }
  if (Count(Tags::Peasant) <= _toolsOnRacks) return 0.f;
  if (shop.itemPrefab->CompareTag(Tags::Hammer))
    return archers > 0 && Count(Tags::Worker) + stock < std::min(1 + archers / 3, 4) ? 85.f : 0.f;
  if (shop.itemPrefab->CompareTag(Tags::Scythe)) {
    return archers >= 8 && Count(Tags::Farmer) + stock < std::ssize(Realm().Farmlands) ? 85.f : 0.f;
  }
  // The forge's rack holds shields: a peasant who takes one is a squire, whom the forge's armour makes a knight, and
  // only knights escort a bomb. Where the keep's stands offer no shield, as in the frost, the forge is the only way.
  if (shop.itemPrefab->CompareTag(Tags::Shield)) return WantsSquires(stock) ? 75.f : 0.f;
  // A realm of many archers wants its coins for walls and the boat more than for yet another bow.
  if (shop.itemPrefab->CompareTag(Tags::Bow)) {
    if (archers >= enoughArchers) return 0.f;
    return archers < manyArchers ? 80.f : archers < 2 * manyArchers ? 45.f : 25.f;
  }
  return 0.f;
}

float RealmSurvey::DesireForUpgrade(PayableUpgrade& upgrade) const {
  const int level = LevelOf(upgrade);
  // A cave is bombed with knights, whose shields stand by the keep of the sixth castle, which wants iron.
  // A wooden wall that the greed break every night is not intact by day either, and only stone makes it hold: what the
  // caves need is wanted once each side has a wall at all, whole or in wreck.
  const bool isForTheCave = HasWallEachSide() && Count(Tags::Archer) >= manyArchers && HasCaveStanding();
  // The castle grows for the cave only in a realm that holds its walls meanwhile: on a later island, whose nights are
  // those of a reign weeks old, the walls towards the gates are of stone first.
  const bool isCastleForTheCave =
      isForTheCave && Count(Tags::Archer) >= 2 * manyArchers && AreGatesFaced(stoneWallLevel - 1);
  if (IsCastle(upgrade)) {
    if (level == 0) return 100.f;
    // And the forge, whose armour makes those squires knights, comes with the castle of iron after it.
    if (isCastleForTheCave && (level < keepLevel || (level == keepLevel && Realm().IronBuildingUnlocked())))
      return 70.f;
    // The first island's first red moon comes on the fifth night, and what it finds behind the wall is what the coins
    // bought: until the morning after it they go to vagrants and bows, and the castle waits.
    if (IsShortOfBows() && day <= firstRedMoonPassed) return 0.f;
    // Walls that the greed come to are raised before the castle.
    return IsWalled() && AreGatesFaced() && Count(Tags::Archer) >= 2 * level + 1 ? 40.f : 0.f;
  }
  if (_castleLevel == 0 || Count(Tags::Worker) == 0) return 0.f;
  // Archers first: they hunt, and what they earn pays for the walls. But a realm whose every wall has fallen walls
  // itself with the one archer it has: through the open sides the trolls carry off each night's new bow and hammer,
  // and the second archer never comes. Nor does the side that no gate faces wait for him: its first wall costs a coin,
  // and it is the wall still standing when the red moon breaks the one before the gate.
  if (IsKind(upgrade, "Wall")) {
    const bool isOpen = !Realm().outerWall.left && !Realm().outerWall.right;
    const Side side = Realm().GetBorderSideForPosition(upgrade.x());
    const bool isQuietSideOpen = !Realm().outerWall[side] && !FacesGate(side);
    return Count(Tags::Archer) >= (isOpen || isQuietSideOpen ? 1 : 2) ? DesireForWall(upgrade, level) : 0.f;
  }

  // A farm is sheltered inside the walls, and on the side that no gate of the greed lies on even beyond them. Its
  // fields feed the realm through the seasons when the hunt is thin: worth saving for ahead of more bows.
  const bool isOnTheQuietSide = !FacesGate(Realm().GetBorderSideForPosition(upgrade.x()));
  const bool isSheltered = HasWallEachSide() && (Realm().IsWithinWalls(upgrade.x()) || isOnTheQuietSide);
  if (IsKind(upgrade, "Farm")) return isSheltered && Count(Tags::Archer) >= 8 ? 55.f : 0.f;
  // Stone, and then iron, stay with the campaign: the quarry is opened before the realm sails on to the caves. A ruin
  // on the side that no gate faces is opened even while the other side's wall lies broken, as it does night after night
  // before a dock and a gate, and would until walls of stone could stand there.
  const bool isForTheCaves = (HasWallEachSide() || isOnTheQuietSide) && Count(Tags::Archer) >= manyArchers;
  if (IsKind(upgrade, "Quarry")) return isForTheCaves ? 70.f : IsWalled() && Count(Tags::Archer) >= 8 ? 30.f : 0.f;
  if (IsKind(upgrade, "Mine")) {
    return isForTheCaves && HasCaveStanding() ? 70.f : IsWalled() && Count(Tags::Archer) >= 8 ? 30.f : 0.f;
  }
  // The mound of a tower whose worker throws oil at the greed for its archer to set alight: cheap, and raised once the
  // realm is walled with archers to spare for its post. On the side that no gate faces it would watch an empty road.
  if (IsKind(upgrade, "OilFireTowerMound")) {
    return !isOnTheQuietSide && HasWallEachSide() && Count(Tags::Archer) >= manyArchers ? 45.f : 0.f;
  }
  return 0.f;
}

// The outermost wall of each side is the one that is attacked, and only from a side with a gate of the greed: a
// side without one has its wall, and the coins go to the walls that the greed come to.
float RealmSurvey::DesireForWall(const Payable& site, int level) const {
  const Side side = Realm().GetBorderSideForPosition(site.x());
  const Ref<SceneObject> outer = Realm().outerWall[side];
  const float distance = std::abs(site.x() - homeX);
  if (!outer) {
    // The side that no gate faces is walled for a coin, and its wall is the one that still stands when a red moon
    // breaks the other: kept waiting by a point behind each new bow, a site twenty paces out was never paid for while
    // the realm grew to six archers, and the red moon left it with no wall at all.
    if (distance < farthestWall) return FacesGate(side) ? 90.f : std::max(90.f - distance, quietSideWall);
    // A side whose first site lies farther out still wants a wall: without one the realm is never walled, and stone
    // and the castle wait for ever.
    const bool isNearest = std::ranges::none_of(_scene->Upgrades(), [&](const Ref<PayableUpgrade>& other) {
      return IsKind(*other, "Wall") && (other->x() - homeX) * (site.x() - homeX) > 0.f &&
             std::abs(other->x() - homeX) < distance;
    });
    // A side open to a gate of the greed is walled before another bow is bought: through it the trolls take the
    // tools from the racks and the archers from the towers.
    return isNearest ? (FacesGate(side) ? 90.f : 45.f) : 0.f;
  }
  if (_wallForTheForge && site.object() == _wallForTheForge) return 60.f;
  // The castle's later shops want room inside the walls, and the knights who charge the gate before a cave want the
  // border's banner, which stands only where the border lies far enough from the camp: once the outer wall is of
  // stone, the next wall goes up farther out.
  if (outer != site.object()) {
    const bool isBeyond = std::abs(site.x() - homeX) > std::abs(outer->x() - homeX);
    const bool isShortOfTheBanner = HasCaveStanding() && Managers::Inst()->caveHelper->GetData(side).state &&
                                    std::abs(outer->x() - homeX) < bannerDistance;
    // Nor may the wall behind which the workers wait stand so far from the bomb's shop by the cliff that the day's wave
    // always leaves before they could roll the bomb in: on the oak's fourth island, walled ten paces from the camp, the
    // assault waited fifty days for a later wave.
    const SidedCaveData& cave = Managers::Inst()->caveHelper->GetData(side);
    const auto& shops = _scene->BombShops();
    const auto shop = std::ranges::find_if(shops, [&](const auto& each) { return each->side == side; });
    const bool isShortOfTheBomb = cave.state && !cave.IsDestroyed() && shop != shops.end() &&
                                  std::abs((*shop)->x() - outer->x()) / workersRunSpeed > secondsForTheBombsWorkers;
    const bool isStrong = LevelOf(*outer) >= stoneWallLevel && Count(Tags::Archer) >= 2 * manyArchers;
    const auto isFoundation = [](const SceneMember& wall) { return LevelOf(wall) == 0 || IsKind(wall, "WallWreck"); };
    if (!isBeyond || !isFoundation(site) || !isStrong || !(_isRoomWanted || isShortOfTheBanner || isShortOfTheBomb))
      return 0.f;
    // One wall at a time, the next one out.
    const float reach = std::abs(site.x() - homeX);
    const bool isNext = std::ranges::none_of(_scene->Upgrades(), [&](const Ref<PayableUpgrade>& other) {
      const float there = std::abs(other->x() - homeX);
      return IsKind(*other, "Wall") && isFoundation(*other) && (other->x() - homeX) * (site.x() - homeX) > 0.f &&
             there > std::abs(outer->x() - homeX) && there < reach;
    });
    return isNext ? 50.f : 0.f;
  }
  // The forge, whose armour makes knights, stands only behind a wall of iron: the side that the greed never come to
  // has that wall soonest.
  const bool isForTheForge = HasCaveStanding() && Realm().IronBuildingUnlocked() && level < ironWallLevel;
  if (!FacesGate(side)) return level == 0 ? 55.f : isForTheForge ? 50.f : 0.f;
  // The wall that the greed strike every night is worth saving for at each level, or the coins trickle away on bows and
  // shields while the waves outgrow a wooden wall and take the archers and workers behind it.
  // A wall that faces every gate of the island takes every wave, and is raised twice as fast.
  const int daysALevel = FacesGate(Opposite(side)) ? 4 : 2;
  return level < 2 + day / daysALevel ? 60.f - 2.f * static_cast<float>(level) : 15.f;
}

bool RealmSurvey::FacesGate(Side side) const {
  return std::ranges::any_of(Realm().AllPortals(),
                             [&](const Ref<Portal>& portal) { return (portal->x() < homeX) == (side == Side::Left); });
}

float RealmSurvey::DesireForVoyage(Ref<Payable> payable) const {
  // The bell calls the crew, who walk to the boat: the realm sails once they are aboard, since the next island is held
  // with the archers, workers and knights that the boat brings. Once called, the voyage goes on though a wall falls
  // meanwhile, since the crew waits at the boat.
  const bool hasRung = secondsSinceBell < Mathf::Infinity;
  if (payable.Is<BoatSailPosition>() && hasRung)
    return secondsSinceBell < secondsForTheCrew && !IsCrewAboard() ? 0.f : 95.f;
  // With archers enough to hold a breach until the workers have mended it.
  if (Count(Tags::Archer) < manyArchers || !AreGatesFaced()) return 0.f;
  // An island with a cave is left only once it is bombed, or when the realm has long failed to raise an escort; a realm
  // without iron has no forge, and so no armour for knights: it sails on, and comes back for the cave later.
  // The days are counted from this landing: an island's days run on through a reign, and a realm that came back to an
  // island where it had spent sixty days would sail off again as soon as its walls stood, and could go back and forth
  // between two such islands for as long as the reign lasted.
  if (HasCaveStanding() && Realm().IronBuildingUnlocked() && daysThisVisit < daysToTakeTheCave) return 0.f;
  // Nor is the island of the quarry or the mine left before it is opened: without stone no later castle grows its keep,
  // and without iron no forge stands.
  if ((_hasQuarryToOpen || _hasMineToOpen) && daysThisVisit < daysToTakeTheCave) return 0.f;
  if (payable->GetComponent<WreckPlaceholder>() || payable.Is<Wharf>()) return 88.f;
  // A boat that has a bell sails only with the crew that it calls.
  if (payable.Is<BoatSailPosition>()) return _scene->Bells().empty() ? 95.f : 0.f;
  if (payable.Is<PayableBoat>()) return 95.f;
  // The days of a reign run on from island to island: a realm that lands on a new island just before a red moon
  // meets it with the few who came on the boat. Past the first island the bell is rung only on the day after one.
  if (payable.Is<BoatSummoningBell>()) {
    const Director& clock = *Managers::Inst()->director;
    const DayType today = clock.GetDay(clock.CurrentDayForSpawning());
    const bool isAfterRedMoon = today == DayType::recoveryDay || today == DayType::firstDayOfSeason;
    const bool isDayToRing = isAfterRedMoon || Managers::Inst()->progressHelper->CurrentLand() == 0;
    return isDayToRing && _secondsToDusk > daylightForTheCrew ? 96.f : 0.f;
  }
  return 0.f;
}

bool RealmSurvey::IsCrewAboard() const {
  const Ref<Boat> boat = Realm().boat;
  if (!boat) return true;
  const int knights = static_cast<int>(std::ssize(Realm().knights()));
  const bool areWorkersAboard = std::ssize(boat->numWorkers) >= std::min(boat->maxWorkers, Count(Tags::Worker));
  const bool areKnightsAboard = boat->numKnights + boat->numSquires >= std::min(boat->maxKnights, knights);
  const bool arePostsManned =
      Count(Tags::Archer) < std::ssize(boat->guardSlots) ||
      std::ranges::all_of(
          boat->guardSlots, [](const Ref<GuardSlot>& post) { return post && post->archer && post->isArcherPresent; });
  return areWorkersAboard && areKnightsAboard && arePostsManned;
}

int RealmSurvey::CostOf(const Payable& payable) const {
  const auto* forge = dynamic_cast<const PayableForge*>(&payable);
  const bool isBomb = dynamic_cast<const PayableBombPurchase*>(&payable) || (forge && forge->side == Side::Right);
  // The bell is rung only with the sail's price still in the purse: a crew that is called aboard waits on the boat.
  const Ref<BoatSailPosition> sail = _scene->Sail();
  const int sailing = dynamic_cast<const BoatSummoningBell*>(&payable) && sail ? sail->price : 0;
  return payable.price + (isBomb ? coinsForTheCave : 0) + sailing;
}

bool RealmSurvey::WantsSquires(int shieldsWaiting) const {
  if (!HasCaveStanding() || Count(Tags::Archer) < manyArchers) return false;
  const int leaders = Count(Tags::Knight) + Count(Tags::Squire) + shieldsWaiting;
  if (leaders < 2 * escortKnights + 1) return true;
  // Where no stand of the cave's side gives a shield, as in the frost, the forge's squires are shared out between the
  // boat's side and the other, and the cave's side had one knight of three: alone he fell at the cliff's gate night
  // after night. There the forge makes squires until that side has the knights to charge, both sides at most as many.
  const auto isShortOfKnights = [&](Side side) {
    const SidedCaveData& cave = Managers::Inst()->caveHelper->GetData(side);
    return cave.state && !cave.IsDestroyed() && !HasShieldStand(side) && EscortOf(side) < chargeKnights;
  };
  return leaders < 2 * chargeKnights && std::ranges::any_of(BothSides, isShortOfKnights);
}

bool RealmSurvey::HasCaveStanding() const {
  CaveHelper& caves = *Managers::Inst()->caveHelper;
  return std::ranges::any_of(
      BothSides, [&](Side side) { return caves.GetData(side).state && !caves.GetData(side).IsDestroyed(); });
}

// The escort is of the knights who keep the cave's side of the realm.
bool RealmSurvey::IsAssault(Ref<Payable> payable) const {
  const auto forge = payable.As<PayableForge>();
  const bool isForTheCave =
      payable.Is<PayableBombPurchase>() || payable.Is<PayableBorder>() || (forge && forge->side == Side::Right);
  return isForTheCave && DesireForAssault(payable) > 0.f;
}

// On the last island the hourglass may stand far out on the side that no gate faces: a monarch who weighed its ride
// against the shops by the castle spent the coins there, and its sand ran out with a day's two coins in the purse. And
// on a later island a red moon breaks the wall before the gate: ten bows bought by the castle while its ruin waited
// were carried off through the breach that same night, and the realm fell the nights after.
bool RealmSurvey::IsUrgent(Ref<Payable> payable) const {
  if (const auto hourglass = payable.As<TimeStatue>()) return hourglass->daysRemaining < lowHourglass;
  const auto ruin = payable.As<PayableUpgrade>();
  if (!ruin || !IsKind(*ruin, "WallWreck") || Managers::Inst()->progressHelper->CurrentLand() == 0) return false;
  const Side side = Realm().GetBorderSideForPosition(ruin->x());
  return !Realm().outerWall[side] && FacesGate(side) && DesireForWall(*ruin, LevelOf(*ruin)) > 0.f;
}

bool RealmSurvey::HasShieldStand(Side side) const {
  return std::ranges::any_of(_scene->Stands(), [&](const Ref<PayableShield>& stand) {
    return stand->side == side && stand->shieldPrefab && stand->shieldPrefab->CompareTag(Tags::Shield);
  });
}

bool RealmSurvey::IsStandOpen(Side side) const {
  return std::ranges::any_of(_scene->Stands(), [&](const Ref<PayableShield>& stand) {
    return stand->side == side && stand->status() != ShieldStandStatus::Taken && !stand->castleConstructing &&
           stand->shieldPrefab && stand->shieldPrefab->CompareTag(Tags::Shield);
  });
}

int RealmSurvey::EscortOf(Side side) const {
  return static_cast<int>(std::ranges::count_if(
      Realm().knights(), [&](const Ref<Knight>& knight) { return knight && knight->side == side; }));
}

bool RealmSurvey::AreEnemiesOut(Side side) const {
  return std::ranges::any_of(Managers::Inst()->enemies->AllEnemies(), [&](const Ref<Enemy>& enemy) {
    const Ref<Damageable> body = enemy ? enemy->GetComponent<Damageable>() : nullptr;
    return body && !body->isDead && enemy->activeInHierarchy() && (enemy->x() < homeX) == (side == Side::Left);
  });
}

bool RealmSurvey::IsGateBeforeCave(Side side) const {
  const SidedCaveData& cave = Managers::Inst()->caveHelper->GetData(side);
  return cave.state && !cave.IsDestroyed() && std::ranges::any_of(Realm().AllPortals(), [&](const Ref<Portal>& portal) {
           const bool isStanding = portal->state == Portal::State::Open || portal->state == Portal::State::Closed;
           // The greed's dock on the cove before a cliff opens at whoever rides by to the bomb's shop: it falls too.
           const bool isOnTheWay = portal->type == Portal::Type::Regular || portal->type == Portal::Type::Dock;
           return isOnTheWay && isStanding && (portal->x() < homeX) == (side == Side::Left);
         });
}

// Once the gate before the cave is down, the day's wave leaves from the cliff's own gate, beside the bomb's shop, and
// breaks a bomb that still stands outside: the workers walk from the camp most of a morning, so a bomb bought after
// about ten o'clock fell to the wave every day, for fifty days running.
bool RealmSurvey::IsBeforeTheWave(Side side, float bombX) const {
  const Ref<Managers> managers = Managers::Inst();
  const SidedCaveData& cave = managers->caveHelper->GetData(side);
  if (!cave.bombablePortal) return true;
  const std::optional<float> hoursToTheWave = HoursToTheWave(side);
  if (!hoursToTheWave) return true;
  std::vector<float> walks;
  for (const Ref<SceneObject>& worker : _scene->Workers()) walks.push_back(std::abs(worker->x() - bombX));
  if (walks.size() < 2) return false;
  std::ranges::sort(walks);
  const float seconds =
      walks[1] / workersRunSpeed + std::abs(cave.bombablePortal->x() - bombX) / bombRollSpeed + secondsAtTheMouth;
  return seconds < *hoursToTheWave * managers->director->secondsPerInGameHour;
}

std::optional<float> RealmSurvey::HoursToTheWave(Side side) const {
  const Ref<Managers> managers = Managers::Inst();
  const Ref<Director> clock = managers->director;
  const float now = static_cast<float>(clock->TotalDaysInReign()) * HoursPerDay + clock->currentTime();
  std::optional<float> hoursToTheWave;
  for (const DirectorEvent& event : clock->events()) {
    if (event.type != DirectorEvent::Type::SpawnWave || event.date() < now) continue;
    const Ref<Portal> gate = managers->dominion->ClosestSpawner(event.side, true);
    // A felled cliff's gate sends no wave until it stands again.
    if (!gate || !gate->canSpawnWave() || (gate->x() < homeX) != (side == Side::Left)) continue;
    hoursToTheWave = std::min(hoursToTheWave.value_or(Mathf::Infinity), event.date() - now);
  }
  return hoursToTheWave;
}

// Where the cliff's gate is the last of that side, the day's wave leaves it before a bomb could be paid in: the knights
// fell it first, and for the days that it takes to rise again it sends no wave. By night, when the knights set out for
// it, it is in the way whenever it stands: before midnight the coming day's wave is not yet planned.
bool RealmSurvey::IsCliffGateInTheWay(Side side, bool isByNight) const {
  const SidedCaveData& cave = Managers::Inst()->caveHelper->GetData(side);
  if (!cave.state || cave.IsDestroyed() || cave.CurrentState() != CaveState::None || IsGateBeforeCave(side))
    return false;
  const bool isStanding = std::ranges::any_of(Realm().AllPortals(), [&](const Ref<Portal>& portal) {
    return portal->type == Portal::Type::Cliff && portal->canSpawnWave() &&
           (portal->x() < homeX) == (side == Side::Left);
  });
  const auto& shops = _scene->BombShops();
  const auto shop = std::ranges::find_if(shops, [&](const auto& each) { return each->side == side; });
  return isStanding && shop != shops.end() && Count(Tags::Worker) >= 2 && Count(Tags::Archer) >= manyArchers &&
         AreGatesFaced() && (isByNight || !IsBeforeTheWave(side, (*shop)->x()));
}

// The realm's own gate on the cave's side is brought down first: the workers who roll the bomb go no further. And the
// night's greed must be gone from that side: at dawn they fall back to the cliff's gate, by the bomb's shop.
bool RealmSurvey::IsAssaultReady(Side side, float shopX) const { return AssaultWaitsFor(side, shopX).empty(); }

std::string RealmSurvey::AssaultWaitsFor(Side side, float shopX) const {
  if (IsGateBeforeCave(side)) return "the gate";
  if (AreEnemiesOut(side)) return "the greed to go";
  if (!IsBeforeTheWave(side, shopX))
    return IsCliffGateInTheWay(side, false) ? "the knights to fell the cliff's gate" : "a day whose wave leaves later";
  if (EscortOf(side) < escortKnights) return "a knight";
  // In the north an archer follows a knight only with a round shield, and the escort's archers are the knight's own
  // band: on the frost's fifth island a bomb bought for a knight who led none waited at the cave's mouth without them,
  // and fell there with him that night.
  if (IsNorth() && std::ranges::none_of(Realm().knights(), [&](const Ref<Knight>& knight) {
        return knight && knight->side == side && knight->numArchers() >= escortBand;
      })) {
    return "a knight's band";
  }
  if (Count(Tags::Worker) < 2) return "workers";
  if (Count(Tags::Archer) < manyArchers) return "archers";
  if (!AreGatesFaced()) return "walls";
  if (_secondsToDusk <= secondsFromTheShopToTheCave + std::abs(shopX - _monarch->x()) / ridingSpeed)
    return "more daylight";
  return {};
}

float RealmSurvey::DesireForAssault(Ref<Payable> payable) const {
  if (const auto shop = payable.As<PayableBombPurchase>()) return IsAssaultReady(shop->side, shop->x()) ? 97.f : 0.f;
  // The knights bring the realm's own gate on the cave's side down from the border's banner.
  if (payable.Is<PayableBorder>()) {
    const Side side = Realm().GetBorderSideForPosition(payable->x());
    // A lone knight who charges falls at the gate, and the cave's side never gathers its escort: the charge waits for
    // it, and for as many knights as that side's stands can give it.
    // Where no stand gives that side a knight, the forge's squires muster it, so long as more are wanted.
    const bool isMustered =
        EscortOf(side) >= chargeKnights || (!IsStandOpen(side) && (HasShieldStand(side) || !WantsSquires(0)));
    if (EscortOf(side) < escortKnights || !isMustered) return 0.f;
    if (IsGateBeforeCave(side)) return _secondsToDusk > secondsForTheWayToTheCave ? 80.f : 0.f;
    // The cliff's gate sends its wave early in the afternoon, and a charge from the banner takes the knights most of a
    // morning to reach it: ordered by day they met the wave on the road, or were never near the banner early enough.
    // So they set out by night, once that night's greed on their side have fallen at the walls, and fell the gate
    // before it sends the next: on the oak's fourth island, whose gate stands far out, a charge that set out after
    // midnight reached it only as its wave came out. Every knight of the side charges it.
    const float hour = Managers::Inst()->director->currentTime();
    const bool isNight = hour >= Realm().dayEnd || hour < latestNightCharge;
    const bool isAfterTheNightsWave = !Realm().isSafe() && isNight && !AreEnemiesOut(side);
    return isAfterTheNightsWave && IsCliffGateInTheWay(side, true) ? 80.f : 0.f;
  }
  // The forge's other counter casts the bomb inside the walls, for the cave that can take one, but only where the cliff
  // has no shop of its own: a bomb from the camp rolls so far that night falls on its escort.
  if (const auto forge = payable.As<PayableForge>(); forge && forge->side == Side::Right) {
    const SidedCaveData& cave = Managers::Inst()->caveHelper->GetAnyGoodData();
    const bool hasShopByTheCliff =
        std::ranges::any_of(_scene->BombShops(), [&](const auto& shop) { return shop->side == cave.thisSide; });
    return !hasShopByTheCliff && cave.CanBuildbomb() && IsAssaultReady(cave.thisSide, forge->x()) ? 97.f : 0.f;
  }
  // Armour makes a squire a knight, who takes the blows of the cave's trolls; one piece lies waiting at a time.
  if (const auto forge = payable.As<PayableForge>(); forge && forge->side == Side::Left) {
    const bool isArmourWaiting =
        std::ranges::any_of(_scene->Armour(), [](const Ref<DroppableArmor>& armour) { return !armour->pickedUp(); });
    return HasCaveStanding() && Count(Tags::Squire) > 0 && !isArmourWaiting ? 78.f : 0.f;
  }
  const auto stand = payable.As<PayableShield>();
  if (!stand || !HasCaveStanding()) return 0.f;
  // A knight takes his side from his stand: the stand on a cave's side is taken up until that side has its escort.
  // And a stand of the side whose gate stands before the cave, until that side has the knights to charge the gate.
  const auto isShort = [&](Side side) {
    const SidedCaveData& cave = Managers::Inst()->caveHelper->GetData(side);
    return (cave.state && !cave.IsDestroyed() && EscortOf(side) < escortKnights) ||
           (IsGateBeforeCave(side) && EscortOf(side) < chargeKnights && IsStandOpen(side));
  };
  const bool isForTheEscort = isShort(stand->side);
  // The other side's stand waits while the cave's side is short of its escort: the squires of one side never escort
  // the other side's bomb, and each stand holds one shield while its holder lives.
  const bool isOtherShort = isShort(Opposite(stand->side));
  if (!isForTheEscort && isOtherShort) return 0.f;
  // Beyond the escort, a squire is wanted only while the archers who do not follow one still hold the walls and hunt:
  // each takes four with him. On the oak's fourth island four squires, none of whom could be armed, took twelve of the
  // realm's sixteen archers, and the wall before the cliff fell night after night.
  const int leaders = Count(Tags::Knight) + Count(Tags::Squire);
  const bool areArchersToSpare = Count(Tags::Archer) >= archersPerKnight * (leaders + 1) + manyArchers;
  const bool isWanted = isForTheEscort || (leaders < knightsWanted && areArchersToSpare);
  // Once the realm has archers enough to hold its walls while the shields' coins are away, and the workers to mend
  // them; and, with stone, once the walls that the greed come to are of stone: on an island whose gates all lie on one
  // side, the shields took the coins while that side's wooden wall fell at each red moon, and the workers behind it.
  const bool areWallsReady = !Realm().StoneBuildingUnlocked() || AreGatesFaced(stoneWallLevel);
  return Count(Tags::Archer) >= manyArchers && Count(Tags::Worker) >= 2 && areWallsReady && isWanted ? 75.f : 0.f;
}
