#pragma once

#include "services/audio/ambient_manager.h"

class GAPS;

/// A stretch of the island with an ambience of its own, which rises as a camera gets further in.
class AmbientRegion : public Component {
 public:
  static const std::vector<Ref<AmbientRegion>>& all();

  AmbientManager::Region region = AmbientManager::Region::Default;
  /// The ambience reaches its full weight this far inside.
  float edgeWidth = 8.f;
  float edgeShrink = 0.f;

  float GetWeight(int cameraId) const;
  /// Reports both cameras' weights, changed or not.
  void EvaluateNow();

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override { EvaluateNow(); }
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void Report(int cameraId, float weight);
  /// From the left end to the right end of this region and the regions of its kind that it touches.
  Vector2 Span() const;

  /// Closer than this, two pieces touch.
  static constexpr float JoinTolerance = 0.05f;

  Ref<GAPS> _gaps;
  /// As last reported, by camera.
  std::array<float, 2> _weights{};
};
