#pragma once

#include "debug/debug_component.h"

/// A list of the templates that the overlay offers. A co-op partner asks for one by its name.
class DebugToolsSpawnPrefabs : public Asset {
 public:
  std::vector<Ref<SceneObject>> spawnPrefabs;
};

/// The overlay's two spawn panels, and the spawning itself, which keeps a co-op partner in step.
class DebugSpawner : public DebugComponent {
  REFLECTED

 public:
  /// See IDebugTools. On a client, a pooled template is spawned by the host, and the answer is the spawn before.
  Ref<SceneObject> SpawnPrefab(Ref<SceneObject> prefab, float offset, Vector3 pos, bool initialSpawn, int netId);
  /// Ahead of the monarch; answers as `SpawnPrefab` does.
  Ref<SceneObject> DebugSpawn(Ref<SceneObject> prefab);
  Ref<SceneObject> lastSpawned() const { return _lastSpawned; }
  /// At the height and depth of `thing`, `offset` past a spot in front of the local monarch.
  static Vector3 PlaceAhead(const SceneMember& thing, float offset);

  void OnCreate() override;

 private:
  struct SpawnPanel {
    Ref<Button> prototype;
    std::vector<Ref<SceneObject>> prefabs;
    std::vector<Ref<Button>> buttons;
  };

  void LoadSpawnablePrefabs();
  void UnloadSpawnPanelMemory();
  void OnButtonSpawn();
  void RecvDebugSpawn(const std::string& prefabName, Vector3 position, int netId);
  void RegisterUnderFixedId(Ref<SceneObject> spawned);

  Ref<SceneObject> spawnPanel;
  Ref<SceneObject> spawnPanelAlt;
  Ref<SceneObject> trollPrefab;

  std::array<SpawnPanel, 2> _panels;
  Ref<SceneObject> _lastSpawned;
};
