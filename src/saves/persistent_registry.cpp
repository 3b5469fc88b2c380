/*
 * Holds the set of objects to be saved and the tables between objects and ids. The set follows
 * calls to register and unregister, while the tables are emptied when an IdScope begins and when
 * it ends. Saving fills them through GetID, rebuilding through AddRestored and AddDecayed.
 */
#include "saves/persistent_registry.h"

#include "saves/persistent.h"

namespace {

OrderedSet<Ref<Persistent>> registeredPersistents;
std::unordered_map<std::string, Ref<Persistent>> objectsByID;
std::unordered_map<Ref<Persistent>, std::string> idsByObject;
std::unordered_set<std::string> decayedIDs;

constexpr size_t kExpectedObjects = 1000;

void ForgetIds() {
  objectsByID.clear();
  idsByObject.clear();
  decayedIDs.clear();
  objectsByID.reserve(kExpectedObjects);
  idsByObject.reserve(kExpectedObjects);
}

}  // namespace

namespace PersistentRegistry {

void RegisterPersistent(Ref<Persistent> persistent) { registeredPersistents.insert(persistent); }

void UnregisterPersistent(Ref<Persistent> persistent) { registeredPersistents.erase(persistent); }

void Clear() { registeredPersistents.clear(); }

const std::vector<Ref<Persistent>>& All() { return registeredPersistents.items(); }

IdScope::IdScope() { ForgetIds(); }

IdScope::~IdScope() { ForgetIds(); }

std::string GetID(Ref<Persistent> persistent) {
  // One lookup serves both cases: a new object gets an empty text that is filled in below, a known
  // one keeps its id, so repeated calls within a scope agree.
  const auto [entry, isNew] = idsByObject.try_emplace(persistent);
  if (isNew) {
    // The instance id keeps two objects of the same name apart.
    entry->second = Format("{0}-{1}", persistent->name(), persistent->object()->instanceId());
    objectsByID[entry->second] = persistent;
  }
  return entry->second;
}

bool AddRestored(const std::string& id, Ref<Persistent> persistent) {
  // An id that is already taken keeps its first object.
  return objectsByID.try_emplace(id, persistent).second;
}

void AddDecayed(const std::string& id) { decayedIDs.insert(id); }

bool HasDecayed(const std::string& id) { return decayedIDs.contains(id); }

bool HasRestored(const std::string& id) { return objectsByID.contains(id); }

Ref<SceneObject> GetSceneObject(const std::string& id) {
  const auto entry = objectsByID.find(id);
  // A known id is not enough: the reference itself is tested before it is followed.
  return entry != objectsByID.end() && entry->second ? entry->second->object() : nullptr;
}

}  // namespace PersistentRegistry
