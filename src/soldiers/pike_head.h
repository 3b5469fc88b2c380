#pragma once

#include "engine/engine.h"

class Pikeman;

/// The tip of a pike. While it is enabled it hurts what runs onto it, and each hit wears the pike down.
class PikeHead : public Component {
 public:
  void OnEnable() override;
  void OnTriggerEnter(Ref<Collider> other) override;

  int hitDamage = 1;
  Ref<Pikeman> pikeman;

 private:
  bool brokenHack = false;
};
