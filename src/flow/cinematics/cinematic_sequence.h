#pragma once

#include "common/units/animation_x.h"
#include "flow/game_types.h"
#include "routine/events/skein_event.h"

/// The base of one cinematic: a few stages, and an animation played on them.
class CinematicSequence : public Component {
 public:
  virtual CinematicSequenceID sequenceID() const = 0;
  virtual void Init() = 0;
  /// Answers the wait for its end.
  Wait Play();
  void AimCameras() const;

  void Anim_OnAnimationEnding() { _animationEnding.Trigger(); }
  void OnCreate() override;

  Ref<SceneObject> cameraTarget;
  Ref<Animator> animator;

 protected:
  /// Both answer a wait of as many seconds.
  static Wait ShowCurtain(float seconds);
  static Wait HideCurtain(float seconds);

  ISkein<> play;  ///< Made by the derived class.
  AnimationX::TriggerRoutine triggerAnimation;
  /// Takes the stage to strike and the one to show; either may be none.
  ISkein<Ref<SceneObject>, Ref<SceneObject>> switchScene;
  SkeinTrigger _animationEnding;

 private:
  Routine::Steps SwitchScene(Ref<SceneObject> currentScene, Ref<SceneObject> nextScene);
};
