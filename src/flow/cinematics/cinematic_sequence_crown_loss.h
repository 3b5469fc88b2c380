#pragma once

#include "flow/cinematics/cinematic_sequence.h"

class BlenderState;
class BlenderStateFader;

/// The thief carries the crown into the cave, where it passes from hand to hand.
class CinematicSequence_CrownLoss : public CinematicSequence {
  REFLECTED

 public:
  enum class CrownTarget { Troll, Crownstealer, Ghost };

  CinematicSequenceID sequenceID() const override { return CinematicSequenceID::CrownLoss; }
  void Init() override;
  /// The first holder has the crown at once; each later one pulls it over on a spring.
  void Anim_SetTarget(CrownTarget target);

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  Routine::Steps PlayRoutine();

  Ref<SceneObject> caveSceneRoot;
  Ref<BlenderState> caveBlendState;
  Ref<SceneObject> ghostCrownHolder, trollCrownHolder, crownstealerCrownHolder;
  Ref<SceneObject> crown;
  float crownSpringStrength = 100.f;
  float crownSpringDampening = 20.f;

  Ref<SceneObject> _crownTarget;
  Vector2 _crownVelocity;
  bool _crownLocked = false;
  std::array<std::shared_ptr<BlenderStateFader>, 2> _caveFaders;  ///< On the two players' blend stacks.
};
