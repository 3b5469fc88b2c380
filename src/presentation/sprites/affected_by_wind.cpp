/*
 * Passes the sprite's material an offset made from the wind speed, and the height to bend from, on
 * each update while the sprite is in view. The place where the wind is sampled is fixed in
 * OnStart, so it does not follow an object that moves later.
 */
#include "presentation/sprites/affected_by_wind.h"

#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "world/world.h"

REFLECT(AffectedByWind, Component) {
  FIELD(fixtureY);
  FIELD(maxOffset);
  FIELD(stepped);
  FIELD(samplePositionOffset);
}

namespace {

const PropertyId WindParams("_WindParams");

}  // namespace

void AffectedByWind::OnStart() {
  _spriteRenderer = GetComponent<SpriteRenderer>();
  _windPosition = x() + samplePositionOffset * worldScale().x;
  setEnabled(_spriteRenderer->isVisible());
}

void AffectedByWind::OnUpdate() {
  float offset = maxOffset * World::Current()->WindSpeedCapped(_windPosition);
  // Rounds to steps of 1/64: an offset of 0.1 becomes 6 / 64 = 0.09375.
  if (stepped) offset = Mathf::Round(offset * StepIncrement) / StepIncrement;
  _spriteRenderer->material()->SetVector(WindParams, {offset, fixtureY + y(), 0.f, 0.f});
}
