#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/scene/application.h"
#include "engine/scene/component.h"

class StateHook;

/// Where an animator stands in its current state.
struct AnimatorStateInfo {
  int shortNameHash = 0;
  float normalizedTime = 0.f;  ///< 1 when the clip has played once; it goes on counting, loop or not.
  float length = 0.f;          ///< Of one pass, in seconds.

  bool IsName(std::string_view name) const { return shortNameHash == AnimationId(name); }
};

/// Plays an AnimatorController on its object. See docs/animation.md.
class Animator : public Component {
  REFLECTED

 public:
  /// Whether the pose is kept up out of sight. States and events always run, since they carry gameplay.
  enum class CullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

  /// The id of a parameter or state.
  static constexpr int StringToHash(std::string_view name) { return AnimationId(name); }

  Animator();
  ~Animator() override;

  Ref<AnimatorController> controller() const { return _controller; }
  /// Keeps the parameters and the state that the new controller knows by the same names.
  void SetController(Ref<AnimatorController> controller);

  // Parameters. One that the controller lacks is ignored, and reads as zero.
  void SetTrigger(AnimationId trigger);
  void ResetTrigger(AnimationId trigger) { SetFloat(trigger, 0.f); }
  void ResetAllTriggers();
  void SetBool(AnimationId parameter, bool value) { SetFloat(parameter, value ? 1.f : 0.f); }
  void SetInteger(AnimationId parameter, int value) { SetFloat(parameter, static_cast<float>(value)); }
  void SetFloat(AnimationId parameter, float value);
  /// Also tells whether a trigger is still waiting to be used.
  bool GetBool(AnimationId parameter) const { return GetFloat(parameter) != 0.f; }
  int GetInteger(AnimationId parameter) const { return Mathf::ToInt(GetFloat(parameter)); }
  float GetFloat(AnimationId parameter) const;
  bool HasParameter(AnimationId parameter) const;
  std::span<const AnimatorParameter> parameters() const;

  // States
  /// Cuts to a state. Without a time, one that is already playing goes on. Events before the time do not fire.
  void Play(AnimationId state, std::optional<float> normalizedTime = std::nullopt);
  bool HasState(AnimationId state) const;
  AnimatorStateInfo GetCurrentStateInfo() const;
  /// Whether the last advance took a transition.
  bool IsInTransition() const { return _tookTransition; }
  /// Starts over from the first state with cleared parameters, and looks for the animated children anew.
  void Rebind();
  /// Advances by hand. The frame loop does this for every enabled animator.
  void Advance(float seconds);

  /// What the controller asks of this object in vain, such as an event that nobody receives, with file and line.
  std::vector<std::string> FindProblems() const;

  int activationOrder() const override { return deviceOrder; }
  void OnEnable() override;
  void OnDisable() override;

  float speed = 1.f;
  bool unscaledTime = false;  ///< Runs on real time, so also while the game is paused.
  CullingMode cullingMode = CullingMode::AlwaysAnimate;

 private:
  struct Visit;

  static void AdvanceAll();

  const AnimatorState* currentState() const;
  void Enter(int state, float normalizedTime);
  void Begin();
  void Leave();
  void TakeFirstTransition();
  bool TryTransition(const AnimatorTransition& transition, bool fromAnyState);
  void FireEvents(const AnimatorState& state, float from, float to, bool includeStart);
  void ApplyPose(const AnimatorState& state);

  static const FrameSystem s_system;

  Ref<AnimatorController> _controller;
  std::vector<float> _values;  ///< By the controller's parameter index; missing ones are zero.
  int _state = 0;
  float _time = 0.f;
  bool _atFirstFrame = true;  ///< Events at the very start of the clip are still to fire.
  bool _reachedEnd = false;   ///< The clip is over, or came round in the last advance.
  bool _tookTransition = false;
  bool _isListed = false;
  uint32_t _jumps = 0;  ///< Lets a run of events notice that one of them has moved the animator on.
  std::unique_ptr<Visit> _visit;
};
