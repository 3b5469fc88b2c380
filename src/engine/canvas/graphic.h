#pragma once

#include "engine/engine.h"

class Material;

/// Something that a canvas draws in its object's rectangle.
class Graphic : public Component {
 public:
  Color color = Color::white;
  /// None draws plainly.
  Ref<Material> material;
  /// Keeps the pointer from what lies beneath.
  bool raycastTarget = false;
  /// The control's own factor on the colour, for its highlight.
  Color tint = Color::white;

  float alpha() const { return color.a; }
  void setAlpha(float alpha) { color.a = alpha; }

  /// Fades a further factor on the alpha, which leaves `color` alone.
  void CrossFadeAlpha(float target, float seconds, bool inRealTime = false);
  float crossFadedAlpha() const;
  Color shownColor() const;

  /// Gives it a material of its own, the first time, whose values can be set without changing others.
  Ref<Material> OwnMaterial();

  virtual void Paint(const Rect& area, Color shown) = 0;
  void OnDestroy() override { Destroy(_ownMaterial); }

 private:
  struct Fade {
    float from = 1.f;
    float to = 1.f;
    float start = 0.f;
    float seconds = 0.f;
    bool inRealTime = false;

    float now() const { return inRealTime ? Time::realTime() : Time::time(); }
  };

  Fade _fade;
  Ref<Object> _ownMaterial;
};
