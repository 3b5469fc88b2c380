/*
 * Gathers templates from its own list, the current biome's assets and the named folders into one
 * map, from which they are then looked up by id. The biome's assets must be set before this
 * component starts, or its templates are left out.
 */
#include "world/level/prefab_manager.h"

#include "common/scene/prefab_id.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"

REFLECT(PrefabManager, Component) {
  FIELD(prefabMasterCopies);
  FIELD(templateFolders);
}

void PrefabManager::BuildTable() {
  // A second run would append the biome's and the folders' templates to the list again.
  if (idPrefabPairs) return;
  if (const Ref<BiomeSpecificAssets> assets = BiomeHolder::Inst()->curBiomeAssets) {
    prefabMasterCopies.insert(prefabMasterCopies.end(), assets->uniquePrefabMasterCopies.begin(),
                              assets->uniquePrefabMasterCopies.end());
  } else {
    Log::Error("Current Biome Assets havent been Initialized");
  }
  for (const std::string& folder : templateFolders) {
    std::ranges::copy(Content::LoadAll<PrefabID>(folder), std::back_inserter(prefabMasterCopies));
  }
  idPrefabPairs.emplace();
  for (const Ref<PrefabID>& prefab : prefabMasterCopies) {
    const auto [entry, isNew] = idPrefabPairs->emplace(prefab->prefabID, prefab);
    // The first template keeps the id. Meeting the same template twice, say in the list and in a
    // folder, is no conflict.
    if (!isNew && entry->second != prefab)
      Log::Fault("{0} and {1} have the same template id {2}", entry->second, prefab, prefab->prefabID);
  }
}

Ref<SceneObject> PrefabManager::GetPrefabById(int prefabID) {
  if (idPrefabPairs) {
    if (const auto found = idPrefabPairs->find(prefabID); found != idPrefabPairs->end()) return found->second->object();
  }
  Log::Warning("Couldn't find prefab with ID {0}", prefabID);
  return nullptr;
}
