#include "presentation/sprites/particle_flip.h"

REFLECT(ParticleFlip, Component) {}

// The effect is turned about the upright axis by the parent's scale; seen flat, that leaves it this much of its width.
void ParticleFlip::OnUpdate() {
  const float facing = parent()->worldScale().x;
  if (facing != 0.f) setLocalScaleX(std::sin(facing * Mathf::PI / 2.f) / facing);
}
