/*
 * Gives the sprite a random material from the list and then a random offset from -3.5 to 3.5.
 */
#include "presentation/sprites/randomise_materials.h"

#include "common/units/random_x.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

REFLECT(RandomiseMaterials, Component) { FIELD(materials); }

namespace {

constexpr float MaxOffset = 3.5f;

}  // namespace

void RandomiseMaterials::OnStart() {
  const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>();
  // The material is chosen first, or the offset would be written to the one being replaced.
  renderer->sharedMaterial = RandomX::RandomElement(materials);
  renderer->material()->SetFloat("_Offset", Random::Range(-MaxOffset, MaxOffset));
}
