/*
 * Switches its object on or off whenever a camera reports new active bounds; the subscription is
 * made once, in OnCreate, because the handler must still be reached while the object is inactive
 * to switch it on again.
 */
#include "presentation/scenery/disable_outside_viewport.h"

#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"

REFLECT(DisableOutsideViewport, Component) {}

void DisableOutsideViewport::OnCreate() {
  MainCamera::OnActiveBoundsChanged.Subscribe(this, &DisableOutsideViewport::HandleActiveBoundsChanged);
}

void DisableOutsideViewport::HandleActiveBoundsChanged(Bounds activeBounds) {
  const auto holdsThis = [this](const Ref<MainCamera>& camera) {
    return camera->activeSelf() && camera->GetWorldBounds().Contains(position());
  };
  // Outside the reported bounds, the object may still be in another active camera's view, so those
  // are checked before it is switched off.
  object()->SetActive(activeBounds.Contains(position()) ||
                      std::ranges::any_of(CameraMarshaller::Inst()->GetAllCameras(), holdsThis));
}
