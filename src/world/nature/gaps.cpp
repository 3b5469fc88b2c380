/*
 * Holds a rectangle relative to its object and repeats it as trigger boxes, one child object for
 * each layer in the mask. SetRegion moves the object and refits the boxes. Before OnCreate there
 * are no boxes to fit, so OnCreate does it once they are made.
 */
#include "world/nature/gaps.h"

#include "engine/physics/collider.h"

REFLECT(GAPS, Component) {
  FIELD(_layers).Named("layer");
  FIELD(region);
}

void GAPS::OnCreate() {
  for (int index = 0; index < LayerMask::layerCount; ++index) {
    if (!_layers.Contains(index)) continue;
    const Ref<SceneObject> projection =
        SceneObject::Create(Format("{0} - {1}", name(), LayerMask::LayerToName(index)), object());
    projection->setLayer(index);
    const Ref<BoxCollider> box = projection->AddComponent<BoxCollider>();
    box->setTrigger(true);
    _projections.push_back(box);
  }
  FitProjections();
}

Rect GAPS::GetRegion() const {
  const float facing = worldScale().x;
  // Under a negative x scale the right edge becomes the left one: a region from 1 to 3 at scale -1
  // starts at -3.
  const float left = facing < 0.f ? facing * region.xMax() : region.x;
  return {x() + left, y() + region.y, region.width, region.height};
}

void GAPS::SetRegion(const Rect& rectangle) {
  setLocalPosition({rectangle.center(), 0.f});
  region = Rect::MinMax(-rectangle.size() / 2.f, rectangle.size() / 2.f);
  FitProjections();
}

void GAPS::FitProjections() {
  for (const Ref<BoxCollider>& box : _projections) {
    box->setSize(region.size());
    box->setOffset(region.center());
  }
}
