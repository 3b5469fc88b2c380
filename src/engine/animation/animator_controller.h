#pragma once

#include <memory>
#include <vector>

#include "engine/animation/animation_id.h"
#include "engine/content/asset.h"
#include "engine/content/content_node.h"
#include "engine/fields/reflect.h"

class SpriteSheet;
struct AnimatorState;
struct AnimatorTransition;

struct AnimatorParameter {
  enum class Type { Float, Int, Bool, Trigger };

  std::string name;
  int nameHash = 0;
  Type type = Type::Float;
};

/// The states, clips and transitions that an Animator plays. Its notation is described in docs/animation.md.
class AnimatorController : public Asset {
  REFLECTED

 public:
  AnimatorController();
  ~AnimatorController() override;

  void OnLoaded() override;

  const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
  const std::vector<AnimatorState>& states() const { return _states; }
  const std::vector<AnimatorTransition>& anyStateTransitions() const { return _anyStateTransitions; }
  /// The place in the list, or -1.
  int IndexOfParameter(AnimationId parameter) const;
  int IndexOfState(AnimationId state) const;

  Ref<SpriteSheet> sheet;
  OrderedMap<std::string, std::string> strips;  ///< Other names for the sheet's strips, for variants.
  /// For a set of clips that stands in for another controller's (a unit's burning look), that controller.
  Ref<AnimatorController> baseController;

 private:
  void ReadParameters();
  void ReadState(const ContentNode& node, AnimatorState& state) const;
  std::vector<AnimatorTransition> ReadTransitions(const ContentNode& node) const;
  int RequireState(const ContentNode& name) const;

  ContentNode _parametersNode;
  ContentNode _statesNode;
  ContentNode _anyNode;

  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimatorState> _states;
  std::vector<AnimatorTransition> _anyStateTransitions;
};
