#pragma once

#include "engine/engine.h"

class Persistent;

/// The persistent objects of the island, and the ids by which their records refer to one another.
namespace PersistentRegistry {

void RegisterPersistent(Ref<Persistent> persistent);
void UnregisterPersistent(Ref<Persistent> persistent);
void Clear();
/// In the order of registration, which makes saves repeatable.
const std::vector<Ref<Persistent>>& All();

/// Ids mean something only while one of these lives: for one save, or for one rebuild.
struct IdScope {
  IdScope();
  IdScope(const IdScope&) = delete;
  ~IdScope();
};

// Saving
std::string GetID(Ref<Persistent> persistent);

// Rebuilding
/// False when another object has that id.
bool AddRestored(const std::string& id, Ref<Persistent> persistent);
void AddDecayed(const std::string& id);
bool HasDecayed(const std::string& id);
bool HasRestored(const std::string& id);
/// None for an id that no restored object has.
Ref<SceneObject> GetSceneObject(const std::string& id);

}  // namespace PersistentRegistry
