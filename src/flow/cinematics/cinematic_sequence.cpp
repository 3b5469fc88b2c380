/*
 * Provides what cinematics share: the curtain, the aim of the cameras and the change of stage.
 * OnCreate builds the skeins that a derived class calls from its own routine, so an override has
 * to call it, and must also fill play before Play is used.
 */
#include "flow/cinematics/cinematic_sequence.h"

#include "engine/animation/animator.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "routine/routine.h"
#include "ui/ingame/curtain_handler.h"

REFLECT(CinematicSequence, Component) {
  FIELD(cameraTarget);
  FIELD(animator);
  METHOD(Anim_OnAnimationEnding);
}

void CinematicSequence::OnCreate() {
  triggerAnimation = Skein::Create<&AnimationX::TriggerAnimationRoutine>();
  switchScene = Skein::Create<&CinematicSequence::SwitchScene>(this);
}

Wait CinematicSequence::Play() { return play->Start(); }

void CinematicSequence::AimCameras() const {
  for (const Ref<MainCamera>& camera : CameraMarshaller::Inst()->GetAllCameras())
    camera->SetTarget(cameraTarget, true, false);
}

Wait CinematicSequence::ShowCurtain(float seconds) {
  CurtainHandler::Inst()->FadeIn(seconds);
  // The wait runs on its own timer and does not ask the curtain whether it has finished.
  return Wait::For().Seconds(seconds);
}

Wait CinematicSequence::HideCurtain(float seconds) {
  CurtainHandler::Inst()->FadeOut(seconds);
  return Wait::For().Seconds(seconds);
}

ROUTINE(CinematicSequence::SwitchScene).Slots("currentScene", "nextScene");
Routine::Steps CinematicSequence::SwitchScene(Ref<SceneObject> currentScene, Ref<SceneObject> nextScene) {
  if (currentScene) currentScene->SetActive(false);
  // Without a next stage the cameras stay where they are.
  if (!nextScene) co_return;
  for (const Ref<MainCamera>& camera : CameraMarshaller::Inst()->GetAllCameras()) {
    // Only x follows the stage: a camera at (3, 2, -10) and a stage at x 50 give (50, 2, -10).
    const Vector3 place(nextScene->x(), camera->y(), camera->z());
    Log::Info("Current Position: {0} Next Scene Position: {1}New Position: {2}", camera->position(),
              nextScene->position(), place);
    camera->SetTarget(place.x, true);
    camera->setPosition(place);
  }
  // The cameras have two updates at the new place before the stage appears.
  co_yield Wait::For().Updates(2);
  nextScene->SetActive(true);
  co_yield Wait::ForUpdate;
  // Until here the cameras were held at the stage's x. Now they follow cameraTarget again.
  AimCameras();
}
