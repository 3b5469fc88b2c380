/*
 * Finds a player's camera by id and hands it the target and the snap choice.
 */
#include "monarch/player_camera.h"

#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"

void AimPlayerCamera(int playerId, Ref<SceneObject> target, bool snap) {
  CameraMarshaller::Inst()->GetCameraForPlayerID(playerId)->SetTarget(target, snap);
}
