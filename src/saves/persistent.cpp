/*
 * Decides whether an object goes into the save and works out where it stands in the hierarchy.
 * SetPersistence ties the two together: it enters the object in PersistentRegistry and refreshes
 * the cached path, parent and order, or takes it out again. PersistentRouter hands the record
 * calls on to the component it refers to.
 */
#include "saves/persistent.h"

#include "saves/island_save_data.h"
#include "saves/persistent_registry.h"
#include "world/level/level.h"

ENUM_NAMES(PersistMode, CreateObject, RestoreExisting);
ENUM_NAMES(DecayHint, None, Wall, Hunter, Citizen, Squire, Catapult, Pikeman, Castle, DeleteOnDecay, Lighthouse);

REFLECT(Persistent, Component) {
  FIELD(persistObject);
  FIELD(persistInactive);
  FIELD(path);
  FIELD(mode);
  FIELD(linkOrder);
  FIELD(decayHint);
  FIELD(decayResistanceDays);
  FIELD(decayedVersion);
  FIELD(useManualMinorCreateOrder);
  FIELD(manualMinorCreateOrder);
}

REFLECT(PersistentRouter, Component) { FIELD(referencedChildComp); }

bool Persistent::ShouldPersist() const {
  return persistObject && _persistInstance && (activeInHierarchy() || persistInactive);
}

void Persistent::SetPersistence(bool persist) {
  _persistInstance = persist;
  if (persist) {
    PersistentRegistry::RegisterPersistent(this);
    RecalcCache();
  } else {
    PersistentRegistry::UnregisterPersistent(this);
  }
}

void Persistent::OnDisable() {
  if (!persistInactive) SetPersistence(false);
}

void Persistent::RecalcCache() {
  if (IslandSaveData::poppingObjectsToScene || Level::isGenerating) return;
  constexpr int kOrderPerDepth = 10000;
  cachedCreateOrder = useManualMinorCreateOrder ? manualMinorCreateOrder : object()->siblingIndex();
  cachedPersistentParent = nullptr;
  for (Ref<SceneObject> ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
    // Depth outweighs the sibling index as long as that index stays below 10000: index 3 under two
    // ancestors gives 20003, which sorts after everything one level up.
    cachedCreateOrder += kOrderPerDepth;
    // The nearest one is kept, yet the loop runs on to the top, because the order needs the full
    // depth.
    if (!cachedPersistentParent) cachedPersistentParent = ancestor->GetComponent<Persistent>();
  }
  cachedHierarchyPath = GetPath(object(), cachedPersistentParent ? cachedPersistentParent->object() : nullptr);
}

std::string Persistent::GetPath(Ref<SceneObject> object, Ref<SceneObject> root) {
  const Ref<SceneObject> parent = object->parent();
  // Recursion puts the outer names first. For root/a/b/object it gives "a/b/"; with no root the
  // topmost ancestor's name is included too.
  return !parent || parent == root ? "" : GetPath(parent, root) + parent->name() + "/";
}

Ref<Persistent::IBehaviour> PersistentRouter::childPersistent() const {
  const auto child = referencedChildComp.As<Persistent::IBehaviour>();
  if (!child)
    Log::Error("Component '{0}' under object '{1}' is not a Persistent.IBehaviour!", referencedChildComp, name());
  return child;
}

void PersistentRouter::OnStart() {
  if (!childPersistent()) Log::Error("Check '{0}' for invalid PersistentRouters!", name());
}
