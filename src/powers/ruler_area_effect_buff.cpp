/*
 * Times a buff with a task that does nothing but wait: while its handle is live the unit counts as
 * buffed, and the glow is given the same duration.
 */
#include "powers/ruler_area_effect_buff.h"

#include "presentation/sprites/sprite_renderer_fx.h"

namespace {

constexpr Color kBuffGlow{1.f, 0.f, 0.f, 0.2f};
constexpr Color kNoGlow{1.f, 1.f, 1.f, 0.f};

void Glow(const Component& unit, Color color, float duration) {
  if (const Ref<SpriteRendererFX> sprite = unit.GetComponentInChildren<SpriteRendererFX>()) {
    sprite->GlowOverlay(color, duration);
  }
}

}  // namespace

void IRulerAreaEffectBuff::ActivateBuff(float duration, float strength) {
  // Throws std::bad_cast if the implementing class is not also a Component.
  auto& unit = dynamic_cast<Component&>(*this);
  if (IsBuffed() || !unit.activeInHierarchy()) return;
  _strength = strength;
  _timer = unit.StartTask(DeactivateBuff(duration));
  Glow(unit, kBuffGlow, duration);
}

Task IRulerAreaEffectBuff::DeactivateBuff(float duration) { co_yield Task::Seconds(duration); }

void IRulerAreaEffectBuff::ForceDeactivate() { Glow(dynamic_cast<Component&>(*this), kNoGlow, 0.f); }
