#include "presentation/blend/horizontal_gradient.h"

#include "engine/render/mesh_renderer.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/dejiggler.h"
#include "presentation/camera/main_camera.h"
#include "presentation/scenery/parallax_2d.h"

REFLECT(HorizontalGradient, Component) {
  FIELD(topIsTransparent);
  FIELD(topColor);
  FIELD(bottomColor);
}

void HorizontalGradient::OnCreate() {
  _meshRenderer = GetComponent<MeshRenderer>();
  _meshRenderer->setEnabled(true);
  cachedCameraId = Parallax2D::CameraIdOf(*this);
  if (cachedCameraId < 0) Log::Error("COULDN'T FIND PARALLAX PARENT");
  CameraMarshaller::Inst()->GetCamera(0)->OnScreenRecalculated.Subscribe(this, &HorizontalGradient::ResizeGradient);
}

// Enabled again, the band keeps the width it had; it does not follow the screen any more.
void HorizontalGradient::OnDisable() {
  if (const Ref<MainCamera> view = CameraMarshaller::CameraIfAny(0))
    view->OnScreenRecalculated.Unsubscribe(this, &HorizontalGradient::ResizeGradient);
}

void HorizontalGradient::OnUpdate() {
  const Color bottom = bottomColor.GetValue(cachedCameraId);
  const Color top = topIsTransparent ? bottom.WithAlpha(0.f) : topColor.GetValue(cachedCameraId);
  _meshRenderer->mesh.colors = {bottom, bottom, top, top};
  // The band's colours count by their alpha alone, so a band that is transparent from end to end shows nothing: the
  // forest's gloom outside the forests, where it would cost a screen of pixels for none.
  _meshRenderer->setEnabled(top.a > 0.f || bottom.a > 0.f);
}

void HorizontalGradient::ResizeGradient(int width, int) { setLocalScaleX(float(width) / Dejiggler::pixelsPerUnit); }
