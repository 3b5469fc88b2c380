/*
 * Draws the world sprites below its object as one canvas graphic: each sprite's offset from this
 * object is scaled to canvas units and placed around the middle of the given area.
 */
#include "flow/loading/sprite_stage.h"

#include "engine/canvas/rect_transform.h"
#include "engine/render/draw.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

REFLECT(SpriteStage, Graphic) { FIELD(canvasUnitsPerUnit); }

void SpriteStage::Paint(const Rect& area, Color shown) {
  std::vector<Ref<SpriteRenderer>> renderers = GetComponentsInChildren<SpriteRenderer>();
  // Lower sorting orders are drawn first and, within one order, greater z first, so a sprite at z
  // 1 goes under one at z 0.
  std::ranges::stable_sort(renderers, {},
                           [](Ref<SpriteRenderer> one) { return std::pair(one->sortingOrder, -one->z()); });

  const CanvasSpace canvas = CanvasSpace::Of(*object());
  const auto toScreen = [&](Vector2 offset) {
    return (canvas.xAxis * offset.x + canvas.yAxis * offset.y) * canvasUnitsPerUnit;
  };
  for (const Ref<SpriteRenderer>& renderer : renderers) {
    if (!renderer->enabled() || !renderer->sprite) continue;
    const WorldTransform& world = renderer->object()->worldTransform();
    Draw::SetMaterial(renderer->sharedMaterial);
    // Rounding the place, but not the axes, puts the sprite's origin on whole screen units.
    Draw::SetTransform(glm::round(canvas.ToScreen(area.center()) + toScreen(world.position - position())),
                       toScreen(renderer->flipX ? -world.xAxis : world.xAxis), toScreen(world.yAxis));
    Draw::Sprite(renderer->sprite, renderer->sprite->bounds(), renderer->color * shown);
  }
}
