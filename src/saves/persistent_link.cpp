/*
 * Turns a reference into a saved id and back again, with PersistentRegistry as the table between
 * the two.
 */
#include "saves/persistent_link.h"

#include "saves/persistent.h"
#include "saves/persistent_registry.h"

REFLECT(PersistentLink) { FIELD(linkedObjectID); }

std::string PersistentLink::IdOf(const Object* target) {
  const auto* member = dynamic_cast<const SceneMember*>(target);
  const Ref<Persistent> persistent = member ? member->GetComponent<Persistent>() : nullptr;
  return persistent && persistent->ShouldPersist() ? PersistentRegistry::GetID(persistent) : "";
}

Ref<SceneObject> PersistentLink::Get() const {
  // A decayed object is expected to be gone, so it gives none without the error logged below.
  if (!IsNotNull() || PersistentRegistry::HasDecayed(linkedObjectID)) return nullptr;
  const Ref<SceneObject> linked = PersistentRegistry::GetSceneObject(linkedObjectID);
  if (!linked) Log::Error("A saved link leads to '{0}', which has not been restored", linkedObjectID);
  return linked;
}
