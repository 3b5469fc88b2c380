// The realm's shops: which stand, which wait for room, and how the client learns of both.
#include "economy/shops/shop_planner.h"

#include "buildings/castle/castle.h"
#include "buildings/siege/payable_workshop.h"
#include "common/scene/managers.h"
#include "economy/payable_manager.h"
#include "economy/shops/forge_audio.h"
#include "economy/shops/payable_shop.h"
#include "economy/shops/payable_sided_shop.h"
#include "economy/shops/shop_tag.h"
#include "flow/program_director.h"
#include "net/net_log.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/static_calls.h"
#include "realm/dominion.h"
#include "realm/technology_age.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"
#include "world/challenge/challenge_data.h"
#include "world/content_layers.h"
#include "world/level/level.h"

// Keeps the realm's shops in two places: a queue of kinds that wait for room, and a table with one
// slot per kind for those that stand. A new entry in the queue, a moved border or a changed slot
// triggers the core routine to plan again. CreateShop instantiates a template on the host,
// registers it on the network and announces it, and the client builds its counterpart under the
// same net id. On both peers a PayableShop enters the table by itself through AddShop when it is
// created.
REFLECT(ShopTag, Component) { FIELD(type); }

REFLECT(ShopPlanner, Manager) { FIELD(shopPrefabs); }

REFLECT(ForgeAudio, Component) {
  FIELD(hammerPingAudio);
  METHOD(PlayHammerPing);
}

void ForgeAudio::PlayHammerPing() {
  if (hammerPingAudio) hammerPingAudio->Play(position());
}

// Kinds that are not listed, such as the bow and the hammer, fall through to None.
TechnologyAge ShopPlanner::GetTechAgeForShop(ShopType type) {
  switch (type) {
    case ShopType::Scythe:
    case ShopType::ShieldShopLeft:
    case ShopType::ShieldShopRight:
    case ShopType::ChangeItem: return TechnologyAge::Wood;
    case ShopType::WorkshopLeft:
    case ShopType::WorkshopRight:
    case ShopType::NinjaLeft:
    case ShopType::NinjaRight:
    case ShopType::PikeLeft:
    case ShopType::PikeRight:
    case ShopType::ChangeRuler: return TechnologyAge::Stone;
    case ShopType::Forge: return TechnologyAge::Iron;
    default: return TechnologyAge::None;
  }
}

// Lifecycle

void ShopPlanner::Init() {
  StaticCalls::PlaceShop.Register(this, &ShopPlanner::RecvPlaceShop);
  StaticCalls::DespawnShop.Register(this, &ShopPlanner::RecvDespawnShop);
  if (const Ref<Managers> managers = Managers::Inst(); managers && managers->dominion) {
    managers->dominion->OnBordersChanged.Subscribe(this, &ShopPlanner::OnBorderUpdate);
  }
  CreateRoutines();
}

void ShopPlanner::OnLevelLoaded() {
  levelLoadTime = Time::time();
  // The first run after loading uses a trigger of its own, and a routine that is already being
  // triggered is not triggered twice.
  if (coreRoutine && !coreRoutine->isBeingTriggered()) coreRoutine->TryTrigger(initialValidateTrigger);
  UpdateIdlingPositions();
}

void ShopPlanner::OnBorderUpdate() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  if (!coreRoutine || !coreRoutine->started()) {
    Log::Error("Can't trigger shop planning - shop planner has not been initialised");
    return;
  }
  RequestPlanning();
  if (const Ref<Managers> managers = Managers::Inst(); managers && managers->payables) managers->payables->SortNow();
  UpdateIdlingPositions();
}

void ShopPlanner::OnDestroy() {
  // The managers may already be gone at shutdown, so their existence is tested before the instance
  // is asked for.
  if (Managers::InstExists()) {
    const Ref<Managers> managers = Managers::Inst();
    if (managers->dominion) managers->dominion->OnBordersChanged.Unsubscribe(this, &ShopPlanner::OnBorderUpdate);
  }
  if (NetworkBigBoss::HasWorldAuth() && coreRoutine) coreRoutine->Stop();
}

void ShopPlanner::RequestPlanning() {
  if (coreRoutine && !coreRoutine->isBeingTriggered()) coreRoutine->TryTrigger();
}

// The template of each kind

void ShopPlanner::InitializeShopTypePrefabPairs() {
  shopTypePrefabPairs.clear();
  // Works on a copy, so the biome's own templates are appended without growing the configured list
  // each time this runs.
  std::vector<Ref<ShopTag>> tags = shopPrefabs;
  const Ref<BiomeHolder> biomes = BiomeHolder::Inst();
  if (biomes && biomes->curBiomeAssets) {
    const std::vector<Ref<ShopTag>>& unique = biomes->curBiomeAssets->uniqueShopPrefabs;
    tags.insert(tags.end(), unique.begin(), unique.end());
  } else {
    Log::Error("Current Biome Assets havent been Initialized");
  }
  // try_emplace keeps the first entry of a kind. The configured templates come before the biome's,
  // so where both offer the same kind the configured one stays.
  const auto enter = [&](ShopType type, Ref<SceneObject> prefab) { shopTypePrefabPairs.try_emplace(type, prefab); };
  for (const Ref<ShopTag>& tag : tags) {
    if (!tag) continue;
    const Ref<SceneObject> prefab = tag->object();
    // One template serves both sides and is entered under each kind. For a ChangeRuler shop both
    // calls yield the same kind, and the second one changes nothing.
    if (const Ref<PayableSidedShop> sided = prefab->GetComponent<PayableSidedShop>()) {
      enter(PayableSidedShop::GetSidedShopType(sided->shopType, Side::Left), prefab);
      enter(PayableSidedShop::GetSidedShopType(sided->shopType, Side::Right), prefab);
    } else if (prefab->GetComponent<PayableWorkshop>()) {
      enter(ShopType::WorkshopLeft, prefab);
      enter(ShopType::WorkshopRight, prefab);
    } else {
      enter(tag->type, prefab);
    }
  }
}

Ref<SceneObject> ShopPlanner::GetShopPrefab(ShopType type) const {
  const auto found = shopTypePrefabPairs.find(type);
  // The swap for the biome is applied at each lookup, so the map itself holds the templates as
  // they were listed. An unknown kind gives null, which callers have to check.
  return found == shopTypePrefabPairs.end() ? nullptr : BiomeData::GetAssetSwap(found->second);
}

// The queue

bool ShopPlanner::IsQueued(ShopType type) const {
  return std::ranges::any_of(_queuedShopPlacements,
                             [type](const ShopPlaceQueueData& entry) { return entry.shopType == type; });
}

void ShopPlanner::QueueNewShopForPlacement(ShopType shopType, std::optional<Side> side) {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // These two kinds are not offered during a challenge, and the request is dropped without an
  // error.
  if ((shopType == ShopType::ChangeItem || shopType == ShopType::ChangeRuler) && ChallengeData::Current()) return;
  // A kind may wait only once, since the table has a single slot for each kind.
  if (IsQueued(shopType)) {
    Log::Error("Tried to add already queued shop {0}!", shopType);
    return;
  }
  _queuedShopPlacements.push_back({shopType, side, 0});
  RequestPlanning();
}

void ShopPlanner::PopulateShopQueueData(std::vector<SerializableShopPlaceQueueData>& queuedShops) const {
  queuedShops.clear();
  queuedShops.reserve(_queuedShopPlacements.size());
  for (const ShopPlaceQueueData& entry : _queuedShopPlacements) {
    // The side is stored as a sign: -1 for left, 1 for right and 0 for none. ApplyShopQueueData
    // reads it back by sign, so a saved -1 returns as Side::Left and 0 as an empty side.
    const int16_t side = entry.shopSide ? int16_t(*entry.shopSide == Side::Left ? -1 : 1) : int16_t(0);
    queuedShops.push_back({entry.shopType, side, entry.numItems});
  }
}

void ShopPlanner::ApplyShopQueueData(const std::vector<SerializableShopPlaceQueueData>& queuedShops) {
  for (const SerializableShopPlaceQueueData& saved : queuedShops) {
    // The kind later serves as an index into the table of placed shops, so a value outside the
    // range from Bow up to Total must not enter the queue.
    if (saved.shopType < ShopType::Bow || saved.shopType >= ShopType::Total) {
      Log::Error("A saved shop of unknown kind {0} was left out of the queue", static_cast<int>(saved.shopType));
      continue;
    }
    std::optional<Side> side;
    if (saved.shopSide != 0) side = saved.shopSide < 0 ? Side::Left : Side::Right;
    _queuedShopPlacements.push_back({saved.shopType, side, std::max(0, saved.numitems)});
  }
}

// Brings a queue up to the present kinds: one entry of the old pike kind becomes a left and a
// right entry. Then, in the one biome checked here and from the fifth castle level on, a pike shop
// whose counterpart is neither placed nor queued gets that counterpart queued.
void ShopPlanner::ValidateSidedShopStatus() {
  const auto oldPike = std::ranges::find_if(_queuedShopPlacements, [](const ShopPlaceQueueData& entry) {
    return entry.shopType == ShopType::Pike_OLDHANDLE;
  });
  if (oldPike != _queuedShopPlacements.end()) {
    // Erased before the two additions, because push_back may move the entries and leave the
    // iterator dangling.
    _queuedShopPlacements.erase(oldPike);
    _queuedShopPlacements.push_back({ShopType::PikeLeft, Side::Left, 0});
    _queuedShopPlacements.push_back({ShopType::PikeRight, Side::Right, 0});
  }
  if (!Managers::InstExists()) return;
  const Ref<Managers> managers = Managers::Inst();
  if (!managers->dominion || !managers->dominion->castle) return;
  const Ref<BiomeHolder> biomes = BiomeHolder::Inst();
  if (!biomes || biomes->BiomeIndex() != BiomeHolder::OakAndBirchBiomeIndex) return;
  // The pike shops come with the town of stone, the fifth level.
  if (managers->dominion->castle->level < CastleLevel::Castle5) return;

  const bool left = IsPlacedOrQueued(ShopType::PikeLeft);
  const bool right = IsPlacedOrQueued(ShopType::PikeRight);
  if (left && right) return;
  if (left) {
    Log::Error("Didn't find a right pikeshop anywhere in rotation, adding to queue...");
    _queuedShopPlacements.push_back({ShopType::PikeRight, Side::Right, 0});
  } else if (right) {
    Log::Error("Didn't find a left pikeshop anywhere in rotation, adding to queue...");
    _queuedShopPlacements.push_back({ShopType::PikeLeft, Side::Left, 0});
  } else {
    Log::Error("Couldn't find left OR right versions of 'PikeShop'! Something's wrong!");
  }
}

// The shops that stand

void ShopPlanner::AddShop(Ref<SceneObject> shop) {
  if (!shop) return;
  // An object that is listed already is turned away before its slot is touched, so registering
  // twice leaves the table as it was.
  if (std::ranges::find(_shops, shop) != _shops.end()) {
    Log::Error("Tried to add shop {0} that is already present in shop manager! This is likely a bug", shop->name());
    return;
  }
  _shops.push_back(shop);
  if (const Ref<ShopTag> tag = shop->GetComponent<ShopTag>()) SetPlacedShop(tag->type, shop);
}

// Does nothing for a shop that was never added. The kind is checked before it is used as an index,
// since an object may lack a tag or carry one outside the table.
void ShopPlanner::RemoveShop(Ref<SceneObject> shop) {
  std::erase(_shops, shop);
  const Ref<ShopTag> tag = shop ? shop->GetComponent<ShopTag>() : nullptr;
  if (!tag || tag->type < ShopType::Bow || tag->type >= ShopType::Total) return;
  // A successor may hold the slot already, and must keep it.
  if (_placedShops[size_t(tag->type)] == shop) SetPlacedShop(tag->type, nullptr);
}

void ShopPlanner::SetPlacedShop(ShopType type, Ref<SceneObject> value) {
  if (type < ShopType::Bow || type >= ShopType::Total) {
    Log::Error("There is no place for a shop of kind {0}", static_cast<int>(type));
    return;
  }
  Ref<SceneObject>& slot = _placedShops[size_t(type)];
  // Only filling a taken slot is reported. Clearing a slot passes null and is an ordinary step.
  if (value && slot) {
    Log::Error("Called SetPlacedShop for {0} when already placed shop {1} exists, existing entry will be overwritten!",
               value->name(), slot->name());
  }
  slot = value;
  // Both filling and clearing a slot can change what fits where, so either one asks for new
  // planning. This waits until the main scene is active and is skipped while the routine is
  // already being triggered.
  if (coreRoutine && !coreRoutine->isBeingTriggered() && ProgramDirector::IsMainSceneActive()) RequestPlanning();
}

// Without an object this asks whether any shop of the kind stands; with one, whether that very
// object holds the slot. The range check comes first because the kind is used as an index.
bool ShopPlanner::HasPlacedShop(ShopType type, Ref<SceneObject> go) const {
  if (type < ShopType::Bow || type >= ShopType::Total) return false;
  const Ref<SceneObject>& placed = _placedShops[size_t(type)];
  return placed && (!go || placed == go);
}

std::optional<float> ShopPlanner::GetShopPosition(ShopType type) const {
  if (!HasPlacedShop(type)) return std::nullopt;
  return _placedShops[size_t(type)]->x();
}

void ShopPlanner::EnableBarrels(bool enable) const {
  for (const ShopType type : {ShopType::WorkshopLeft, ShopType::WorkshopRight}) {
    if (!HasPlacedShop(type)) continue;
    if (const Ref<PayableWorkshop> workshop = GetPlacedShop(type)->GetComponentInChildren<PayableWorkshop>(true)) {
      workshop->EnableBarrels(enable);
    }
  }
}

// Creating and announcing

void ShopPlanner::CreateShop(Ref<SceneObject> shopPrefab, ShopType type, float position, int numItems) {
  if (!shopPrefab) {
    Log::Error("There is no template for a shop of kind {0}", type);
    return;
  }
  const Ref<Managers> managers = Managers::Inst();
  const Ref<SceneObject> layer =
      managers && managers->level() ? managers->level()->GetLayer(ContentLayers::GameLayer) : nullptr;
  // Only x is chosen by the caller; height and depth come from the template. For a position of 12
  // and a template at (0, 1, 2), the shop stands at (12, 1, 2).
  const Vector3 at(position, shopPrefab->localPosition().y, shopPrefab->localPosition().z);
  const Ref<SceneObject> shop = Instantiate(shopPrefab, Placement{.parent = layer, .position = at, .rotation = 0.f});
  // The stock is only noted here. It is hung on the rack when construction completes, or in
  // OnStart for a shop without a construction site.
  if (const Ref<PayableShop> payable = shop->GetComponent<PayableShop>()) payable->ScheduleResupply(numItems);
  // Registration has to come before the announcement, which looks up the header of the object to
  // learn the net id it sends.
  NetworkPostbox::RegisterObject(shop, CRPCType::SemiStatic);
  NotifyShopPlaced(type, shop);
}

void ShopPlanner::NotifyShopPlaced(ShopType type, Ref<SceneObject> obj) {
  if (!obj) return;
  if (HasPlacedShop(type) && GetPlacedShop(type) != obj) {
    // A PayableShop has already filled its own slot through AddShop, so finding the same object
    // there is the normal case. Only a different one is reported.
    Log::Error("Overwriting pre-existing shop object! Shop '{0}' is overwriting existing shop '{1}' for type {2}!",
               obj->name(), GetPlacedShop(type)->name(), type);
  }
  CRPCHeaderRef header = NetworkPostbox::GetHeaderFromSemiStaticObject(obj, true);
  if (!header) {
    Log::Error("Called NotifyShopPlaced on {0} that isnt registered on the network!", obj->name());
    header = NetworkPostbox::RegisterObject(obj, CRPCType::SemiStatic);
  }
  // Nothing is sent to a client that has not caught up yet.
  if (!header || !NetworkBigBoss::HasClientCaughtUp()) return;
  NetLog::Info("Sending RemotePlaceShop with id: {0}", header->netID);
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::IsClientPresent()) {
    StaticCalls::PlaceShop.Send(static_cast<int>(type), obj->position(), header->netID);
  }
}

void ShopPlanner::RecvPlaceShop(ShopType type, Vector3 position, int netId) {
  if (NetworkBigBoss::HasWorldAuth()) return;
  if (type < ShopType::Bow || type >= ShopType::Total || type == ShopType::Pike_OLDHANDLE) {
    throw BadMessage(Format("There is no shop of kind {0}", static_cast<int>(type)));
  }
  // A kind that is already placed is logged and ignored, while a message with an impossible kind
  // or id throws. The first can be a matter of local state, the second is a malformed message.
  if (HasPlacedShop(type)) {
    Log::Error("Received place shop call for shop '{0}', but one has already been placed!", type);
    return;
  }
  // The host's id must be unused on this side, because the new shop is registered under it below
  // and a second object with that id would be ambiguous.
  if (netId < 0 || NetworkPostbox::GetObjectFromID(netId, CRPCType::SemiStatic))
    throw BadMessage(Format("the shop's net id {0} is not free", netId));
  const Ref<SceneObject> prefab = GetShopPrefab(type);
  if (!prefab) {
    Log::Error("There is no template for a shop of kind {0}", type);
    return;
  }
  Log::Info("Receiving shopRemoteCounterpart shop '{0}' with id: {1}", type, netId);
  const Ref<Managers> managers = Managers::Inst();
  const Ref<SceneObject> layer =
      managers && managers->level() ? managers->level()->GetLayer(ContentLayers::GameLayer) : nullptr;
  // The position goes in with the instantiation, since a sided shop compares its own x with the
  // campfire to decide its side. The received kind picks the template, which left and right may
  // share.
  const Ref<SceneObject> shop = Instantiate(prefab, Placement{.parent = layer, .position = position, .rotation = 0.f});
  // Taking over the host's id, rather than drawing a new one, lets both peers mean the same shop
  // by it.
  NetworkPostbox::RegisterObject(shop, netId, CRPCType::SemiStatic);
}

void ShopPlanner::RecvDespawnShop(ShopType type) {
  if (NetworkBigBoss::HasWorldAuth()) return;
  if (type < ShopType::Bow || type >= ShopType::Total) {
    throw BadMessage(Format("There is no shop of kind {0}", static_cast<int>(type)));
  }
  if (!HasPlacedShop(type)) {
    Log::Error("Received despawn request for unregistered shop {0}, shops may desync!", type);
    return;
  }
  const Ref<SceneObject> shop = GetPlacedShop(type);
  // Finished routines are swept out whenever another one starts, so the list holds on to the
  // running ones without growing for good.
  std::erase_if(_remoteDespawns, [](const ISkein<Ref<SceneObject>>& sinking) { return !sinking->running(); });
  _remoteDespawns.push_back(Skein::Create<&ShopPlanner::DespawnBuildingRoutine>());
  _remoteDespawns.back()->Start(shop);
  // The slot is freed at once, while the old shop may still be sinking, so a successor can be
  // placed meanwhile. When the old object is finally removed, RemoveShop sees that the slot is no
  // longer its own and leaves it alone.
  SetPlacedShop(type, nullptr);
}
