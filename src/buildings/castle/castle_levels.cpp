// What each level of the castle brings when it is bought, or when a castle catches up with the levels below it.

#include "buildings/castle/banker.h"
#include "buildings/castle/castle.h"
#include "buildings/castle/free_fortifications.h"
#include "buildings/construction/workable_building.h"
#include "buildings/ship/boat_sail_position.h"
#include "citizens/habits/bearings.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "economy/banner.h"
#include "economy/payable_upgrade.h"
#include "economy/shops/payable_shield.h"
#include "economy/shops/payable_shop.h"
#include "economy/shops/shop_planner.h"
#include "engine/animation/animator.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "net/crpc_stamp.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/stats/stats.h"
#include "presentation/camera/divider_interface.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "realm/technology_age.h"
#include "saves/campaign_save_data.h"
#include "units/droppables/droppable_shield.h"
#include "world/biome/biome_holder.h"
#include "world/level/prefab_placeholder.h"
#include "world/world.h"

namespace {

// Measured from the castle's x, for the walls and towers that a bought level improves for free.
constexpr float kFreeFortificationRange = 12.f;
constexpr float kShopQueueDelay = 2.f;
constexpr float kShieldShopReach = 3.f;  ///< Shield stands this near belong to the castle.
constexpr int kWharfCheckFrames = 3;
/// The fixed net ids of the shield stands by placeholder; any after the third shares the last.
constexpr std::array kShieldShopNetIds{926, 927, 929};
constexpr int kLaterShieldShopNetId = 928;
// In Bamboo the iron keep's banners and shields hang higher on the client.
constexpr float kIronKeepBannerY = 2.023f;
constexpr float kIronKeepShieldY = 1.408f;

bool IsHost() { return NetworkBigBoss::HasWorldAuth(); }

ShopPlanner& Planner() { return *Managers::Inst()->shopPlanner; }

// Gives -1 without a campaign, which matches neither of the biomes that bring an extra village
// shop.
int CampaignBiome() {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  return campaign ? campaign->biomeIndex : -1;
}

void UpgradeDivider() {
  if (const Ref<Game> game = Managers::Inst()->game; game && game->dividerInterface)
    game->dividerInterface->UpgradeDivider();
}

// Null both when the scene has no sail position and when the one found cannot be upgraded, so
// callers test one value.
Ref<PayableUpgrade> SailPositionUpgrade() {
  const Ref<BoatSailPosition> sail = Scenes::FindComponent<BoatSailPosition>();
  return sail ? sail->GetComponent<PayableUpgrade>() : nullptr;
}

struct ShopPlacementData {
  ShopType type;
  int biome;  ///< -1 in every biome.
};

/// The shops that each level brings, by which a loaded castle finds those that went missing.
std::span<const ShopPlacementData> ShopPlacementDatasOf(CastleLevel level) {
  // These tables repeat what the Become methods queue. A shop added there has to be added here
  // too, with its biome, or a loaded castle will not notice when it is missing.
  static constexpr ShopPlacementData village[] = {
      {ShopType::Scythe, -1}, {ShopType::ChangeRuler, 2}, {ShopType::ChangeItem, 3}};
  static constexpr ShopPlacementData town[] = {{ShopType::ShieldShopLeft, 3}, {ShopType::ShieldShopRight, 3}};
  static constexpr ShopPlacementData stoneTown[] = {
      {ShopType::NinjaLeft, 1},     {ShopType::NinjaRight, 1},   {ShopType::PikeLeft, 0},
      {ShopType::PikeRight, 0},     {ShopType::PikeLeft, 2},     {ShopType::PikeRight, 2},
      {ShopType::PikeLeft, 3},      {ShopType::PikeRight, 3},    {ShopType::WorkshopLeft, 0},
      {ShopType::WorkshopRight, 0}, {ShopType::WorkshopLeft, 1}, {ShopType::WorkshopRight, 1},
      {ShopType::WorkshopLeft, 2},  {ShopType::WorkshopRight, 2}};
  static constexpr ShopPlacementData ironKeep[] = {{ShopType::Forge, -1}};
  switch (level) {
    case CastleLevel::Castle3: return village;
    case CastleLevel::Castle4: return town;
    case CastleLevel::Castle5: return stoneTown;
    case CastleLevel::Castle7: return ironKeep;
    // The first, second and sixth levels queue no shops: the camp's bow and hammer shops come from
    // placeholders, and the keep's shield stands are made directly.
    default: return {};
  }
}

}  // namespace

void Castle::CatchupToLevel(bool includePrevious) {
  // With includePrevious a fifth-level castle runs the blocks for levels 1, 3, 4 and 5; without
  // it, only the block for 5. The second level has no block, so buying it brings nothing from
  // here.
  const auto runs = [&](Level block) { return includePrevious ? level >= block : level == block; };
  if (runs(Level::Castle1)) FoundCamp();
  // The blocks run from low to high so that the latest era's background is set last and stays. The
  // negated flag gives free walls and the wharf only to a level that was bought.
  if (runs(Level::Castle3)) BecomeVillage(!includePrevious);
  if (runs(Level::Castle4)) BecomeTown();
  if (runs(Level::Castle5)) BecomeStoneTown(!includePrevious);
  if (runs(Level::Castle6)) BecomeKeep(!includePrevious);
  if (runs(Level::Castle7)) BecomeIronKeep(!includePrevious);

  if (IsHost()) return;
  // Only the client gets here, and only a seventh-level castle in Bamboo needs its banners and
  // shields moved.
  if (BiomeHolder::Inst() && BiomeHolder::Inst()->BiomeIndex() == BiomeHolder::BambooBiomeIndex &&
      level == Level::Castle7) {
    for (const Ref<Banner>& banner : Scenes::FindComponents<Banner>())
      if (banner->castleBanner) banner->setY(kIronKeepBannerY);
    for (const Ref<DroppableShield>& shield : Scenes::FindComponents<DroppableShield>()) shield->setY(kIronKeepShieldY);
  }
  DestroyPlaceholders();
}

void Castle::FoundCamp() {
  if (IsHost()) {
    for (const auto [tag, type] :
         {std::pair{Tags::ShopBow, ShopType::Bow}, std::pair{Tags::ShopHammer, ShopType::Hammer}}) {
      const Ref<SceneObject> found = Scenes::FindWithTag(tag);
      const Ref<PrefabPlaceholder> placeholder = found ? found->GetComponent<PrefabPlaceholder>() : nullptr;
      // A missing tag, placeholder or swapped shop skips that one shop, and the other is still
      // tried.
      if (!placeholder) continue;
      const Ref<SceneObject> shop = placeholder->Swap();
      if (!shop) continue;
      // The shop takes the placeholder's spot outside the planner's queue, so it has to be
      // registered for the network and reported to the planner here.
      NetworkPostbox::RegisterObject(shop, CRPCType::SemiStatic);
      Planner().NotifyShopPlaced(type, shop);
    }
  }
  Managers::Inst()->stats->SetBool(Stat::LitFire);
}

void Castle::BecomeVillage(bool withFreeWalls) {
  const Ref<Director> director = Managers::Inst()->director;
  // Without a director this counts as an ordinary run, so the shops are queued.
  if (IsHost() && !(director && director->doExpoRun)) {
    // The wait runs on the managers: this level may be bought over before it ends, and its shops must still come.
    Managers::RunStaticRoutine(QueueShopSoon(ShopType::Scythe));
    if (CampaignBiome() == 2) Managers::RunStaticRoutine(QueueShopSoon(ShopType::ChangeRuler));
    if (CampaignBiome() == 3) Managers::RunStaticRoutine(QueueShopSoon(ShopType::ChangeItem));
  }
  if (withFreeWalls && IsHost()) FreeFortifications::UpgradeWallsOrWrecks(x(), kFreeFortificationRange, 1);
  Bearings::Realm().SetCampBGActive(TechnologyAge::Wood);
}

Task Castle::QueueShopSoon(ShopType type) {
  co_yield Task::Seconds(kShopQueueDelay);
  Planner().QueueNewShopForPlacement(type);
}

void Castle::BecomeTown() {
  _animator = GetComponentInChildren<Animator>(true);
  // Shield shops come one level earlier than the pike and ninja pairs, which BecomeStoneTown
  // handles.
  if (optionalShopType == UnsidedShopType::ShieldShop) {
    Planner().QueueNewShopForPlacement(ShopType::ShieldShopLeft, Side::Left);
    Planner().QueueNewShopForPlacement(ShopType::ShieldShopRight, Side::Right);
  }
  // The banker registers himself under this id when he is created, so catching up while he exists
  // leaves him, and his stash, alone.
  if (NetworkPostbox::GetObjectFromID(NetworkPostbox::BankerID, CRPCType::Dynamic) || !bankerPrefab) return;
  Bearings::Realm().banker = Instantiate(bankerPrefab, position(), 0.f, Managers::Inst()->world->gameLayer);
}

void Castle::BecomeStoneTown(bool withFreeWalls) {
  _animator = GetComponentInChildren<Animator>(true);
  // A castle whose optional type is the shield shop matches neither case and gets only its
  // workshops here.
  if (optionalShopType == UnsidedShopType::Pike) {
    Planner().QueueNewShopForPlacement(ShopType::PikeLeft, Side::Left);
    Planner().QueueNewShopForPlacement(ShopType::PikeRight, Side::Right);
  } else if (optionalShopType == UnsidedShopType::Ninja) {
    Planner().QueueNewShopForPlacement(ShopType::NinjaLeft, Side::Left);
    Planner().QueueNewShopForPlacement(ShopType::NinjaRight, Side::Right);
  }
  if (!noWorkshop) {
    Planner().QueueNewShopForPlacement(ShopType::WorkshopLeft, Side::Left);
    Planner().QueueNewShopForPlacement(ShopType::WorkshopRight, Side::Right);
  }
  if (withFreeWalls && IsHost()) {
    FreeFortifications::UpgradeWallsOrWrecks(x(), kFreeFortificationRange, 3);
    FreeFortifications::UpgradeTowers(x(), kFreeFortificationRange, 2);
  }
  Bearings::Realm().SetCampBGActive(TechnologyAge::Stone);
  UpgradeDivider();
}

void Castle::BecomeKeep(bool withStoneWharf) {
  _animator = GetComponentInChildren<Animator>(true);
  // Looked up before SetupShieldShops, which on the client asks the keep whether it is still under
  // construction.
  _keep = GetComponentInChildren<WorkableBuilding>(true);
  // Until this event comes, the host's stands stay marked as under construction.
  if (_keep) _keep->OnConstructionComplete.Subscribe(this, &Castle::OpenShieldShops);
  Planner().EnableBarrels(true);
  // Only for a level that was bought; a loaded castle makes the same upgrade through
  // CheckStoneWharf.
  if (withStoneWharf && IsHost())
    if (const Ref<PayableUpgrade> wharf = SailPositionUpgrade(); wharf && wharf->HasUpgrade()) wharf->UpgradeNow();
  SetupShieldShops();
}

void Castle::BecomeIronKeep(bool withFreeWalls) {
  // Queued by the host alone.
  if (IsHost()) Planner().QueueNewShopForPlacement(ShopType::Forge);
  _animator = GetComponentInChildren<Animator>(true);
  _keep = GetComponentInChildren<WorkableBuilding>(true);
  // The shield stands are taken over from the castle before, and stay shut while its keep was unfinished when it was
  // upgraded: this keep opens them once it is built, or they could never be paid again.
  if (_keep) _keep->OnConstructionComplete.Subscribe(this, &Castle::OpenShieldShops);
  if (withFreeWalls && IsHost()) {
    FreeFortifications::UpgradeWallsOrWrecks(x(), kFreeFortificationRange, 5);
    FreeFortifications::UpgradeTowers(x(), kFreeFortificationRange, 5);
  }
  Bearings::Realm().SetCampBGActive(TechnologyAge::Iron);
  UpgradeDivider();
}

// Sets only the background, with no shops or free walls. Levels 5 and 6 share stone, 3 and 4 share
// wood, and the first two leave the background as it is.
void Castle::ShowEraOfLevel() const {
  Dominion& realm = Bearings::Realm();
  if (level == Level::Castle7) {
    realm.SetCampBGActive(TechnologyAge::Iron);
  } else if (level >= Level::Castle5) {
    realm.SetCampBGActive(TechnologyAge::Stone);
  } else if (level >= Level::Castle3) {
    realm.SetCampBGActive(TechnologyAge::Wood);
  }
}

void Castle::ReQueueAllBuildings() const {
  if (ProgramDirector::IsClient()) return;
  const int biome = BiomeHolder::Inst()->BiomeIndex();
  // Goes through the lower levels too, as their shops must still stand. In biome 0 a fifth-level
  // castle checks the scythe shop, both pike shops and both workshops, and passes over the rows
  // for other biomes.
  for (int each = 0; each <= static_cast<int>(level); ++each) {
    for (const ShopPlacementData& shop : ShopPlacementDatasOf(static_cast<Level>(each))) {
      // A shop that is already placed or waiting is left alone, so repeated calls add no
      // duplicates.
      if ((shop.biome != -1 && shop.biome != biome) || Planner().IsPlacedOrQueued(shop.type)) continue;
      Log::Error(this, "Readding shop {0} as it is not placed or queued, some bug must have made it disappear..",
                 shop.type);
      // The tables hold no side, so it is worked out from the shop type.
      Planner().QueueNewShopForPlacement(shop.type, PayableShop::GetSidedShopSide(shop.type));
    }
  }
}

Task Castle::CheckStoneWharf() {
  // Three frames pass before the search, so a sail position that appears within them is still
  // found.
  for (int frame = 0; frame < kWharfCheckFrames; ++frame) co_yield Task::NextFrame();
  if (const Ref<PayableUpgrade> wharf = SailPositionUpgrade(); wharf && wharf->HasUpgrade()) wharf->UpgradeNow();
}

// ---- The shield stands of the keep

void Castle::SetupShieldShops() {
  _shields.clear();
  if (!shieldShopPrefab) return;
  // The index counts empty placeholders as well, which ties each net id to its placeholder: if the
  // second one is empty, the others still get 926 and 929. Host and client must hold the
  // placeholders in the same order for their ids to agree.
  for (int index = 0; index < std::ssize(shieldShopPlaceholders); ++index) {
    const Ref<SceneObject> placeholder = shieldShopPlaceholders[index];
    if (!placeholder) continue;
    const Vector3 place{placeholder->x(), 0.f, placeholder->z()};
    const Ref<PayableShield> shop = Instantiate(shieldShopPrefab, place, 0.f, parent());
    // The host shuts every new stand until OpenShieldShops runs; the client shuts it only while
    // the keep is really being built.
    shop->castleConstructing = IsHost() || (_keep && _keep->underConstruction());
    _shields.push_back(shop);
    // Indices 0, 1 and 2 take 926, 927 and 929; index 3 and any later one take 928.
    const int netId = index < std::ssize(kShieldShopNetIds) ? kShieldShopNetIds[index] : kLaterShieldShopNetId;
    const CRPCHeaderRef header = NetworkPostbox::RegisterObject(shop->object(), netId, CRPCType::Dynamic);
    if (const Ref<CRPCStamp> stamp = shop->GetComponent<CRPCStamp>()) stamp->Setup(header, true);
  }
}

// Takes over stands that already exist near the castle, such as those from the level before, and
// makes new ones only when there are none. Either way _shields ends up holding the stands that
// this castle may open.
void Castle::AdoptOrCreateShieldShops() {
  std::vector<Ref<PayableShield>> found;
  // Stands are made under the castle's parent, so the search looks there, and through the whole
  // scene only when there is no parent.
  const auto stands =
      parent() ? parent()->GetComponentsInChildren<PayableShield>() : Scenes::FindComponents<PayableShield>();
  for (const Ref<PayableShield>& shop : stands)
    if (std::abs(shop->x() - x()) <= kShieldShopReach) found.push_back(shop);

  if (found.empty()) {
    SetupShieldShops();
    // SetupShieldShops shuts them on the host, and on this path no keep event is awaited that
    // would open them, so they are opened at once.
    for (const Ref<PayableShield>& shop : _shields) shop->castleConstructing = false;
    return;
  }

  _shields.clear();
  std::vector<Ref<SceneObject>> places;
  // Empty placeholders are dropped first, because sorting by x reads each one.
  std::ranges::copy_if(shieldShopPlaceholders, std::back_inserter(places), [](const auto& one) { return bool(one); });
  const auto byX = [](const auto& one) { return one->x(); };
  // Sorting both lists pairs them from left to right, whatever order they were found in: stands at
  // 2 and -2 with places at -1.5 and 1.8 pair -2 with -1.5 and 2 with 1.8.
  std::ranges::stable_sort(found, {}, byX);
  std::ranges::stable_sort(places, {}, byX);
  // The shorter list decides how many pairs are made, so neither index runs past its end.
  for (size_t index = 0; index < std::min(found.size(), places.size()); ++index) {
    const Ref<PayableShield>& shop = found[index];
    // The banner is a separate object and has to be moved along with the stand's shield position.
    if (shop->banner) shop->banner->setPosition(places[index]->position());
    shop->MoveShieldPosition(places[index]->position());
    _shields.push_back(shop);
  }
}

void Castle::OpenShieldShops() {
  // Unsubscribing makes this a one-time event for each keep, and a castle that never looked up its
  // keep skips it.
  if (_keep) _keep->OnConstructionComplete.Unsubscribe(this, &Castle::OpenShieldShops);
  for (const Ref<PayableShield>& shop : _shields)
    if (shop) shop->castleConstructing = false;
}

void Castle::DestroyPlaceholders() {
  for (const Ref<SceneObject>& placeholder : shieldShopPlaceholders) Destroy(placeholder);
  // Clearing the list makes a second call harmless, which matters because both OnStart and the
  // client's catch-up call this. It also means that stands can no longer be placed from it
  // afterwards.
  shieldShopPlaceholders.clear();
}
