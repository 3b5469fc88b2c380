/*
 * Sets its object's height whenever the screen splits or merges, listening to the camera
 * marshaller only while enabled.
 */
#include "presentation/camera/splitscreen_position_modifier.h"

#include "common/scene/managers.h"
#include "presentation/camera/camera_marshaller.h"

REFLECT(SplitscreenPositionModifier, Component) {
  FIELD(splitscreenYPosition);
  FIELD(nonSplitscreenYPosition);
}

void SplitscreenPositionModifier::OnSplitscreenChange(bool isSplitscreen) {
  setY(isSplitscreen ? splitscreenYPosition : nonSplitscreenYPosition);
}

void SplitscreenPositionModifier::OnEnable() {
  CameraMarshaller::Inst()->RegisterSplitscreenListener(this);
  // A change made while this was disabled went unheard, so the height is set at once from the
  // co-op switch.
  OnSplitscreenChange(Managers::COOP_ENABLED);
}

void SplitscreenPositionModifier::OnDisable() {
  if (CameraMarshaller::InstExists()) CameraMarshaller::Inst()->UnregisterSplitscreenListener(this);
}
