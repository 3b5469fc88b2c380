#pragma once

#include "common/maths/serializable_vector.h"
#include "net/rpcable.h"
#include "saves/persistent.h"

class Parallax2DParentRelative;

struct Parallax2DData {
  SerializableVector2 ratio;
};

/// A depth layer that slides at its own share of the camera's speed. It is put in place anew for each camera.
class Parallax2D : public Component, public Persistent::IBehaviour, public IRPCable {
 public:
  enum class Parallax2DCamera { PlayerOne, PlayerTwo, Both };

  /// The `cameraId` of the layer that `member` is on or under; -1 without one.
  static int CameraIdOf(const SceneMember& member);

  void OnCameraPreCull(const SceneMember& camTrans, int camId);
  /// Where the layer stands for that camera.
  Vector3 GetCameraRelativePosition(const SceneMember& camTrans) const;
  void AddSubParallaxLayer(Ref<Parallax2DParentRelative> layer);
  void RemoveSubParallaxLayer(Ref<Parallax2DParentRelative> layer);
  void OnLevelLoaded(bool fromSave);

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnEnable() override;
  void OnDisable() override;

  Vector2 ratio{1.f};        ///< x: 1 scrolls with the world, 0 stands still on the screen.
  Vector2 legacyRatio{1.f};  ///< For islands that were saved without a ratio.
  int cameraId = 0;
  Parallax2DCamera showOnCamera = Parallax2DCamera::Both;

 private:
  std::vector<Ref<Parallax2DParentRelative>> subLayers;
  bool hasSavedata = false;
};
