#pragma once

#include "engine/engine.h"

/// A component that a ruler's area ability can spur on for a while. It glows red meanwhile.
class IRulerAreaEffectBuff {
 public:
  virtual ~IRulerAreaEffectBuff() = default;

  /// A running buff is neither replaced nor extended. For a soldier, `strength` is the seconds off each attack's
  /// cooldown.
  virtual void ActivateBuff(float duration, float strength);
  /// Only puts the glow out; the buff runs its course.
  virtual void ForceDeactivate();
  bool IsBuffed() const { return bool(_timer); }

 protected:
  /// Zero while there is no buff.
  float buffStrength() const { return IsBuffed() ? _strength : 0.f; }

 private:
  Task DeactivateBuff(float duration);

  /// It ends with the unit's life too, so a pooled unit never comes back buffed.
  TaskHandle _timer;
  float _strength = 0.f;
};
