#include "engine/render/sprite_renderer.h"

#include "engine/render/gpu/batch.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

REFLECT(SpriteRenderer, Renderer) {
  FIELD(sprite);
  FIELD(color);
  FIELD(flipX);
  FIELD(flipY);
  FIELD(repeats);
}

Rect SpriteRenderer::bounds() const {
  Rect local = sprite ? sprite->bounds() : Rect{};
  const float extra = local.width * float(repeats - 1);
  local.x -= extra / 2.f;
  local.width += extra;
  if (flipX) local.x = -local.xMax();
  if (flipY) local.y = -local.yMax();
  return ToWorld(local);
}

// Writes its vertices itself, since nearly everything on screen goes through here.
void SpriteRenderer::Draw() {
  if (!sprite || color.a <= 0.f) return;
  const Sprite::Packed& packed = sprite->packed();
  const Material& material = sharedMaterial ? *sharedMaterial : *Material::Default();
  const WorldTransform& world = _host->worldTransform();
  const Vector2 right = flipX ? -world.xAxis : world.xAxis;
  const Vector2 up = flipY ? -world.yAxis : world.yAxis;
  const Color32 tint = color;
  const ShaderNeeds needs{.keyColors = packed.keyColors,
                          .lit = material.spriteValues().ambientResponse != 0.f,
                          .distant = world.position.z > ShaderNeeds::HazeStart};

  const auto corner = [&](float x, float y, float u, float v) {
    return Vertex{world.position + Vector3(right * x + up * y, 0.f),
                  {u, v},
                  {material.swayOffset(), material.sway() * y},
                  tint,
                  material.spriteValues()};
  };
  // Columns would change the shape of a sprite that bends, whose corners move each on its own, and the seams between
  // them fall where the whole quad has its pixels' edges only where a pixel of the picture is drawn at its own size.
  const bool bends = material.sway() != 0.f || material.spriteValues().windParams.x != 0.f;
  const bool unscaled = glm::abs(world.xAxis) == Vector2(1.f, 0.f) && glm::abs(world.yAxis) == Vector2(0.f, 1.f);
  const Sprite::Packed::Column whole{packed.visible, packed.visibleUv};
  const std::span<const Sprite::Packed::Column> columns =
      packed.columns.empty() || bends || !unscaled ? std::span(&whole, 1) : std::span(packed.columns);
  const float stride = sprite->bounds().width;
  float offset = -stride * float(repeats - 1) / 2.f;
  for (int copy = 0; copy < repeats; ++copy, offset += stride) {
    for (const Sprite::Packed::Column& column : columns) {
      const Rect& area = column.area;
      const Rect& uv = column.uv;
      const auto quad = Batch::AddQuad(material, packed.page, needs);
      quad[0] = corner(offset + area.x, area.y, uv.x, uv.y);
      quad[1] = corner(offset + area.xMax(), area.y, uv.xMax(), uv.y);
      quad[2] = corner(offset + area.xMax(), area.yMax(), uv.xMax(), uv.yMax());
      quad[3] = corner(offset + area.x, area.yMax(), uv.x, uv.yMax());
    }
  }
}
