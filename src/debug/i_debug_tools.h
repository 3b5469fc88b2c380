#pragma once

#include "engine/engine.h"

/// What the game may ask of the developer overlay.
class IDebugTools {
 public:
  /// None in a scene without the overlay.
  static Ref<IDebugTools> Inst();
  /// Any build but a release.
  static bool IsDevelopmentBuild();

  virtual ~IDebugTools() = default;
  virtual void CloseIfOpen() = 0;
  virtual bool IsOpen() const = 0;
  /// Keeps the report of the island's latest decay for the decay panel.
  virtual void SetDecayLog(const std::string& log) = 0;
  /// Puts a template into the island, on both peers. A zero position stands for "ahead of the monarch".
  virtual Ref<SceneObject> SpawnPrefab(Ref<SceneObject> prefab, float offset, Vector3 pos, bool initialSpawn,
                                       int netId) = 0;
  /// Fills the panel of colour states for the current biome.
  virtual void InitializeBlenderStates() = 0;
  virtual void SetCurBiomeIndex(int index) = 0;
  virtual void OpenButtonPressed() = 0;
};
