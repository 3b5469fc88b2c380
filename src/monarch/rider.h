#pragma once

#include "engine/engine.h"
#include "monarch/player_types.h"

class Animator;
class AnimatorController;
class Material;
class Sprite;

/// Marks one of the crowns that a rider's figure can wear.
class RiderCrown : public Component {
 public:
  using CrownType = ::CrownType;

  CrownType type = CrownType::Regular;
};

/// The figure of one ruler in the saddle. Every steed carries one of each and shows its rider's.
class Rider : public Component {
 public:
  RulerModel riderModel = RulerModel::None;
  std::vector<Ref<RiderCrown>> allCrowns;
  Ref<RiderCrown> activeCrown;
  Ref<SceneObject> torch;
  bool useReins = true;
  Ref<AnimatorController> ghostController;  ///< The guide's look when this ruler is the one who went before.
  Ref<Animator> animator;

  /// Without a material or a sprite the crown keeps its own.
  void SetCrown(CrownType type, Ref<Material> newCrownMaterial, Ref<Sprite> newCrownSprite, bool isEnabled);
  void SetAPSpeed(float speed);
  /// Takes up the same point of the state of the same name, unless the figure is busy with one of its own.
  void FollowSteed(int state, float normalizedTime);

  template <class T>
  Ref<T> GetCrownRenderer() {
    if (!activeCrown) SetCrown(CrownType::Regular, nullptr, nullptr, true);
    return activeCrown ? activeCrown->GetComponent<T>() : nullptr;
  }

  void OnCreate() override;
};
