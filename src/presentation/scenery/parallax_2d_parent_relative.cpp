/*
 * Places a sublayer in world space by its own ratio, whatever the ratio of the Parallax2D above
 * it, which calls it for each camera that it is shown on while this component is enabled.
 */
#include "presentation/scenery/parallax_2d_parent_relative.h"

#include "presentation/scenery/parallax_2d.h"

REFLECT(Parallax2DParentRelative, Component) {
  FIELD(ratio);
  FIELD(offset);
}

void Parallax2DParentRelative::OnEnable() {
  parallaxParent = GetComponentInParent<Parallax2D>();
  parallaxParent->AddSubParallaxLayer(this);
}

void Parallax2DParentRelative::OnDisable() {
  if (parallaxParent) parallaxParent->RemoveSubParallaxLayer(this);
}

Vector3 Parallax2DParentRelative::PositionFor(const SceneMember& camTrans) const {
  // With the camera at x 40, a ratio of 0.5 and an offset of 3, x is 23.
  return Vector3(camTrans.x() * (1.f - ratio.x), _base.y, _base.z) + offset;
}

void Parallax2DParentRelative::OnCameraPreCull(const SceneMember& camTrans) { setPosition(PositionFor(camTrans)); }

Vector3 Parallax2DParentRelative::GetCameraRealtiveLocalPosition(const SceneMember& camTrans) const {
  // If the parent stands at 30 for that camera, the 23 becomes -7. This needs the parent found in
  // OnEnable.
  return PositionFor(camTrans) - parallaxParent->GetCameraRelativePosition(camTrans);
}
