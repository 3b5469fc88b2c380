#pragma once

#include "engine/engine.h"

class Merchant;

/// A pack animal that plods after the merchant or a resource collector.
class Mule : public Component {
 public:
  /// Makes one from the template, a step behind `leader` and under the same parent.
  static Ref<Mule> CreateBeside(Ref<Mule> prefab, Ref<SceneObject> leader);
  void PlaceBeside(Ref<SceneObject> leader);

  /// A merchant also hears when his mule is hurt.
  void Follow(Ref<Merchant> merchant);
  void Follow(Ref<SceneObject> leader);
  void SetPack(bool enabled);
  void FadeOut(float duration);
  bool invulnerable() const;
  void setInvulnerable(bool invulnerable);

  void OnEnable() override;
  void OnDisable() override;

  float walkSpeed = 0.8f;
  float followDistance = 0.5f;

 private:
  void OnReceiveDamage();

  Ref<Merchant> _merchant;
};
