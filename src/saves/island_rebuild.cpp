/*
 * Turns an island's records back into scene objects in two passes. Rebuild clears the level, lets
 * decay act on records that came from a save, then makes or finds the objects in create order;
 * each success is entered in PersistentRegistry, where later objects look up their parents. The
 * second pass walks the resulting queue in link order and hands the records to the components. A
 * refused object is a null that stays out of the queue, while an exception that escapes Rebuild
 * makes Run return false.
 */
#include "saves/island_rebuild.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "debug/i_debug_tools.h"
#include "net/crpc_router.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/rpcable.h"
#include "saves/campaign_save_data.h"
#include "saves/island_decay.h"
#include "world/level/level.h"

namespace {

constexpr const char* kGameLayerPath = "Level/GameLayer/";

/// Older saves know this template by another path.
std::string_view CurrentPathOf(std::string_view prefabPath) {
  return prefabPath == "Prefabs/Buildings and Interactive/ShopShield"
             ? "Prefabs/Buildings and Interactive/CastleShieldShop"
             : prefabPath;
}

constexpr std::string_view kApplyFailure = "Failed to apply persistent data and decay to {0} due to {1}";

/// The object of the record's parent link: none without a link, or when the linked object is gone; nothing for a link
/// that no restored object answers to, as for a parent that was left out.
std::optional<Ref<SceneObject>> LinkedParent(const ObjectData& object) {
  const std::string& id = object.parentObject.linkedObjectID;
  if (id.empty()) return Ref<SceneObject>();
  if (!PersistentRegistry::HasRestored(id)) return std::nullopt;
  return PersistentRegistry::GetSceneObject(id);
}

Ref<Component> NthComponentOfClass(const SceneObject& object, std::string_view className, int nth) {
  for (const Ref<Component>& component : object.components()) {
    // The count drops only on a name match, since && stops before nth-- otherwise. With nth 1 and
    // components A, B, A, the first A lowers it to 0, B leaves it, and the second A is returned.
    if (component->typeInfo().name == className && nth-- == 0) return component;
  }
  return nullptr;
}

}  // namespace

// The exchange leaves island.objects empty even if the rebuild later fails, so a second run on the
// same island finds no records.
IslandRebuild::IslandRebuild(IslandSaveData& island, Source source)
    : _source(source),
      _lastPlayedTimeDays(island.lastPlayedTimeDays),
      _land(island.land),
      _objects(std::exchange(island.objects, {})) {}

// Rebuild sets the flag, and clearing it here covers an exception as well. Until then
// TrySaveToStream refuses, so a half-built scene is not sent.
IslandRebuild::~IslandRebuild() { IslandSaveData::poppingObjectsToScene = false; }

bool IslandRebuild::Run() {
  try {
    Rebuild();
    return true;
  } catch (const std::exception& error) {
    // The island is given up and its file set aside, which the player is told; what failed is for the log.
    Log::Error("The island could not be rebuilt from its save: {0}", error);
    return false;
  }
}

void IslandRebuild::Rebuild() {
  Managers::Inst()->level()->ClearLevel();
  IslandSaveData::poppingObjectsToScene = true;
  // Links resolve only to ids already restored, so a parent needs a lower createOrder than its
  // children. The sort also has to come before the queue is filled, because the queue points into
  // _objects and a later reordering would put other records behind its pointers.
  std::ranges::stable_sort(_objects, {}, &ObjectData::createOrder);
  if (_source == Source::Save) DistributeDecay();

  std::vector<LoadQueueItem> queue;
  for (ObjectData& object : _objects) {
    if (_hasDecayed && IsLostToDecay(object)) continue;
    if (const Ref<Persistent> persistent = TryCreateOrFind(object)) {
      queue.push_back({&object, persistent});
    }
  }
  // Creation and record order are independent: objects with createOrder 1 and 2 but linkOrder 5
  // and 3 are made first to second and get their records second to first. Ties keep the create
  // order.
  std::ranges::stable_sort(queue, {}, [](const LoadQueueItem& item) { return item.objectData->linkOrder; });
  for (const LoadQueueItem& item : queue) ApplyRecords(item);
}

// ---- Decay

void IslandRebuild::DistributeDecay() {
  const Ref<IDebugTools> debugTools = IDebugTools::Inst();
  std::string log;
  _hasDecayed = IslandDecay::DistributeDecay(_lastPlayedTimeDays, CampaignSaveData::current()->playTimeDays, _land,
                                             _objects, {.log = debugTools ? &log : nullptr, .incrementStats = true});
  if (!debugTools) return;
  Log::Info("{0}", log);
  debugTools->SetDecayLog(log);
}

// What hangs under the children of a decayed object finds no parent, and is left out as any object whose parent is.
bool IslandRebuild::IsLostToDecay(ObjectData& object) const {
  // ApplyDecay may turn the record into its decayed version and return false; the object is then
  // created from the changed record.
  if (IslandDecay::ApplyDecay(object)) {
    PersistentRegistry::AddDecayed(object.uniqueID);
    return true;
  }
  return PersistentRegistry::HasDecayed(object.parentObject.linkedObjectID);
}

// ---- Objects

Ref<Persistent> IslandRebuild::TryCreateOrFind(const ObjectData& object) {
  if (!IsDefined(object.mode)) {
    Log::Error("Persist mode was invalid on {0}!", object);
    return nullptr;
  }
  const Ref<SceneObject> restored = object.mode == PersistMode::RestoreExisting ? FindExisting(object) : Create(object);
  if (!restored) return nullptr;
  restored->setLocalScale(object.localScale);
  if (_source == Source::Host) RegisterForHost(restored, object);

  const Ref<Persistent> persistent = restored->GetComponent<Persistent>();
  if (!persistent) {
    Log::Error("Failed to find Persistent component on {0} for {1}!", restored, object);
    return nullptr;
  }
  persistent->cachedHierarchyPath = object.hierarchyPath;
  persistent->cachedCreateOrder = object.createOrder;
  const Ref<SceneObject> parent = restored->parent();
  persistent->cachedPersistentParent = parent ? parent->GetComponentInParent<Persistent>() : nullptr;
  // With a duplicate id the object stays in the scene but gets no queue entry, so its records are
  // not applied.
  if (!PersistentRegistry::AddRestored(object.uniqueID, persistent)) {
    Log::Error("Failed to position and index Persistent component for {0} due to {1}!", object, "a duplicate id");
    return nullptr;
  }
  return persistent;
}

std::optional<Ref<SceneObject>> IslandRebuild::FindParent(Ref<SceneObject> parentObject, std::string path) {
  if (path.ends_with('/')) path.pop_back();
  Ref<SceneObject> parent;
  if (parentObject) {
    parent = path.empty() ? parentObject : parentObject->FindChild(path);
  } else if (path.empty()) {
    // A null parent inside a filled optional means the top of the scene, which is an answer; only
    // nullopt means not found.
    return parent;
  } else {
    // This refers to the map's own slot, so a find is remembered for siblings with the same path.
    // A failed search leaves the slot null and is tried again next time.
    Ref<SceneObject>& known = _objectsByPath[path];
    if (!known) known = Scenes::FindObject("/" + path, true);
    parent = known;
  }
  return parent ? std::optional(parent) : std::nullopt;
}

Ref<SceneObject> IslandRebuild::FindExisting(const ObjectData& object) {
  Ref<SceneObject> existing;
  const std::optional<Ref<SceneObject>> linked = LinkedParent(object);
  // An object of the scene is looked for under its linked object only while that is there.
  const bool isLost = !linked || (object.parentObject.IsNotNull() && !*linked);
  if (const auto parent = isLost ? std::nullopt : FindParent(*linked, object.hierarchyPath)) {
    existing = *parent ? (*parent)->FindChild(object.name) : Scenes::FindObject("/" + object.name, true);
    // The monarchs stand at the top of the scene until an arrival leads them into the level, where they were saved.
    if (!existing && *parent) {
      existing = Scenes::FindObject("/" + object.name, true);
      if (existing) existing->SetParent(*parent);
    }
  }
  if (existing) {
    // Set after any SetParent above, since the saved position is relative to the parent.
    existing->setLocalPosition(object.localPosition);
  } else {
    Log::Error("Failed to find existing object for {0}!", object);
  }
  return existing;
}

Ref<SceneObject> IslandRebuild::Create(const ObjectData& object) {
  const std::optional<Ref<SceneObject>> linked = LinkedParent(object);
  // Less strict than FindExisting: when the linked object is gone, the path is searched from the
  // top of the scene instead, and with an empty path the object goes to the game layer.
  if (!linked) {
    Log::Error("Failed to find parent for {0}!", object);
    return nullptr;
  }
  const bool isAdrift = object.hierarchyPath.empty() && !*linked;
  if (isAdrift)
    Log::Error("Detected a parentless, hierarchyless object ('{0}'). Defaulting to GameLayer...", object.name);
  const Ref<SceneObject> parent =
      FindParent(*linked, isAdrift ? kGameLayerPath : object.hierarchyPath).value_or(nullptr);
  if (!parent) {
    Log::Error("Failed to find parent for {0}!", object);
    return nullptr;
  }
  const Ref<Persistent> prefab = Content::Find<Persistent>(CurrentPathOf(object.prefabPath));
  if (!prefab) {
    Log::Error("Prefab path was invalid on {0}!", object);
    return nullptr;
  }

  Ref<SceneObject> created;
  try {
    // The pool takes the saved local position, while Instantiate is given a scene position: under
    // an unscaled, unrotated parent at x 10, a local x of 3 becomes 13.
    const Ref<Pool> pool = Pool::GetPoolFromPrefabAsset(prefab->object());
    created = pool ? pool->FastSpawn(object.localPosition, 0.f, parent, object.netID, _source == Source::Host)
                   : Instantiate(prefab->object(), parent->TransformPoint(object.localPosition), 0.f, parent);
  } catch (const std::exception& error) {
    Log::Fault("Failed to depool / instantiate {0} due to {1}!", object, error);
  }
  if (created) created->setName(object.name);
  return created;
}

// The host's own objects get their ids back from their stamps.
void IslandRebuild::RegisterForHost(Ref<SceneObject> restored, const ObjectData& object) const {
  if (object.netID == -1 || !IsDefined(object.crpcType) || NetworkPostbox::GetHeaderFromObject(restored, true)) return;
  NetworkPostbox::RegisterObject(restored, object.netID, object.crpcType);
}

// ---- Records

void IslandRebuild::ApplyRecords(const LoadQueueItem& item) const {
  // The n-th record of a class goes to the n-th component of that class: records X, Y, X ask for X
  // 0, Y 0 and X 1. The count also rises when a component is missing or its record fails, so later
  // records keep their places.
  std::map<std::string_view, int> seenOfClass;
  for (const ObjectData::ComponentData& entry : item.objectData->componentData2) {
    if (!item.persistent) return;  // an earlier record has done away with it
    const Ref<Component> component =
        NthComponentOfClass(*item.persistent->object(), entry.name, seenOfClass[entry.name]++);
    if (!component) {
      Log::Error("Failed to apply persistent data to NULL component of type {0} on object of name {1}", entry.name,
                 item.objectData->name);
      continue;
    }
    try {
      ApplyRecord(component, entry, *item.objectData);
    } catch (const Json::Error& error) {
      Log::Error(kApplyFailure, component, error);
    } catch (const std::exception& error) {
      Log::Exception(error, component);
      Log::Error(kApplyFailure, component, error);
    }
  }
}

void IslandRebuild::ApplyRecord(Ref<Component> component, const ObjectData::ComponentData& entry,
                                const ObjectData& object) const {
  const SavedRecord record(entry.type, entry.data);
  if (_source == Source::Host) {
    const Bytes data = record.As<IRPCData>().data;
    if (!NetworkBigBoss::IsOnline() || NetworkBigBoss::HasWorldAuth()) return;
    Ref<IRPCable> target = component.As<IRPCable>();
    // A router's data names the class it is meant for: the object's last router for that class takes it. With none
    // nobody does, since any other router would hand it to a class that reads other bytes.
    if (component.As<CRPCRouter>()) {
      const std::string routed = CRPCRouter::RoutedTypeOf(data);
      // Cleared so that a search without a match ends in the error below, rather than with this
      // router taking data meant for another class.
      target = nullptr;
      for (const Ref<CRPCRouter>& router : component->GetComponents<CRPCRouter>()) {
        if (router->GetRoutedType() == routed) target = router;
      }
      if (!target) return Log::Error(kApplyFailure, component, Format("no router on it takes '{0}'", routed));
    }
    if (!target) return Log::Error(kApplyFailure, component, "it takes no catch-up data");
    return target->ApplyCatchupData(data);
  }
  const auto saved = component.As<Persistent::IBehaviour>();
  if (!saved) {
    return Log::Error("Failed to find Persistent.IBehaviour of type {0} on {1}", entry.name, component->object());
  }
  // The saved state goes in first, so that decay acts on it and is not overwritten by it.
  saved->ApplyData(record);
  if (const auto decayable = component.As<Persistent::IDecayable>(); decayable && _hasDecayed) {
    // Six days of decay against a resistance of six give 1.0; a resistance of zero gives 0.0
    // instead of a division by zero. Once the island has decayed, untouched decayable components
    // get this call too.
    decayable->ApplyDecay(object.decayResistanceDays != 0 ? object.daysOfDecay / object.decayResistanceDays : 0.0);
  }
}
