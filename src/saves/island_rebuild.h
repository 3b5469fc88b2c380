#pragma once

#include "saves/island_save_data.h"
#include "saves/persistent_registry.h"

/// One pass that puts an island's objects back into the scene: first every object, parents before children, and then
/// every record, so that records can refer to any object. What fails for one object or record is logged and skipped.
class IslandRebuild {
 public:
  enum class Source {
    Save,  ///< The records are save records, and the island may have decayed.
    Host,  ///< They are catch-up data.
  };

  /// Takes the objects out of the island's record.
  IslandRebuild(IslandSaveData& island, Source source);
  ~IslandRebuild();

  /// False when it failed, which is logged: the scene then holds whatever was made before the failure.
  bool Run();

 private:
  void Rebuild();
  struct LoadQueueItem {
    const ObjectData* objectData;
    Ref<Persistent> persistent;
  };

  void DistributeDecay();
  bool IsLostToDecay(ObjectData& object) const;

  Ref<Persistent> TryCreateOrFind(const ObjectData& object);
  Ref<SceneObject> FindExisting(const ObjectData& object);
  Ref<SceneObject> Create(const ObjectData& object);
  /// The object that it hangs under, at the path below its parent object or, without one, from the top of the scene;
  /// none at the top itself, and nothing when that cannot be found.
  std::optional<Ref<SceneObject>> FindParent(Ref<SceneObject> parentObject, std::string path);
  void RegisterForHost(Ref<SceneObject> restored, const ObjectData& object) const;

  void ApplyRecords(const LoadQueueItem& item) const;
  void ApplyRecord(Ref<Component> component, const ObjectData::ComponentData& entry, const ObjectData& object) const;

  const PersistentRegistry::IdScope _ids;
  const Source _source;
  const double _lastPlayedTimeDays;
  const int _land;
  std::vector<ObjectData> _objects;
  bool _hasDecayed = false;
  std::unordered_map<std::string, Ref<SceneObject>> _objectsByPath;
};
