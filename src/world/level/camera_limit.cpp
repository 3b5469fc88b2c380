/*
 * Makes its object the realm's left limit if it starts at a negative x, otherwise the right one.
 */
#include "world/level/camera_limit.h"

#include "common/scene/managers.h"
#include "realm/dominion.h"

REFLECT(CameraLimit, Component) {}

void CameraLimit::OnStart() {
  Dominion& realm = *Managers::Inst()->dominion;
  (x() < 0.f ? realm.cameraMinX : realm.cameraMaxX) = object();
}
