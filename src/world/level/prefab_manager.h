#pragma once

#include "engine/engine.h"

class PrefabID;

/// The table of templates by their ids, by which upgrades and network messages name them.
class PrefabManager : public Component {
 public:
  /// None, with a warning, for an unknown id.
  Ref<SceneObject> GetPrefabById(int prefabID);
  void OnStart() override { BuildTable(); }

  std::vector<Ref<PrefabID>> prefabMasterCopies;
  std::vector<std::string> templateFolders;  ///< Every template with an id in these is a master copy too.

 private:
  void BuildTable();

  std::optional<std::unordered_map<int, Ref<PrefabID>>> idPrefabPairs;
};
