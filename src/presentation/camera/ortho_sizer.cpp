/*
 * Fits the camera anew each frame from the size taken at the start, never from the current one, so
 * that repeated fitting does not build on itself.
 */
#include "presentation/camera/ortho_sizer.h"

#include "engine/render/camera.h"
#include "engine/render/window.h"

REFLECT(OrthoSizer, Component) {
  FIELD(screenHeight);
  FIELD(screenWidth);
  FIELD(targetAspect);
  FIELD(cam);
}

void OrthoSizer::OnStart() {
  orthographicSize = cam->orthographicSize;
  OnUpdate();
}

void OrthoSizer::OnUpdate() {
  const float halfWidth = orthographicSize / screenHeight * screenWidth / (targetAspect / cam->aspect());
  cam->orthographicSize = halfWidth / float(Screen::width()) * float(Screen::height());
}
