#include "engine/canvas/image.h"

#include "engine/render/draw.h"
#include "engine/render/sprite.h"

ENUM_NAMES(Image::Type, Simple, Native, Cover, Sliced, Filled);

REFLECT(Image, Graphic) {
  FIELD(sprite);
  FIELD(type).Named("mode");
  FIELD(fillAmount);
}

namespace {

Rect Centred(const Rect& area, Vector2 size) {
  const Vector2 corner = glm::floor(area.center() - size / 2.f);
  return Rect::MinMax(corner, corner + size);
}

}  // namespace

void Image::Paint(const Rect& area, Color shown) {
  const float fill = type == Type::Filled ? Mathf::Clamp01(fillAmount) : 1.f;
  const Rect filled{area.x, area.y, area.width * fill, area.height};
  const Ref<Sprite> picture = overrideSprite ? overrideSprite : sprite;
  if (!picture) {
    if (type != Type::Native) Draw::Rectangle(filled, shown);
    return;
  }

  const Vector2 pixels = picture->pixelSize();
  const Vector2 stretch = area.size() / pixels;
  switch (type) {
    case Type::Simple:
    case Type::Filled: return Draw::Sprite(picture, filled, shown, {0.f, 0.f, fill, 1.f});
    case Type::Native: return Draw::Sprite(picture, Centred(area, pixels), shown);
    case Type::Cover: return Draw::Sprite(picture, Centred(area, pixels * std::max(stretch.x, stretch.y) + 2.f), shown);
    case Type::Sliced: return Draw::Sliced(picture, area, shown, 1.f);
  }
}
