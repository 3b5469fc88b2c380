#include "presentation/light/reflected_light.h"

#include "common/scene/managers.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/blend/blender.h"

REFLECT(ReflectedLight, Component) { FIELD(_renderer); }

namespace {

constexpr float HeightAboveWater = 0.25f;
// The grey of the ambient light at which the streak is full, and at which it is gone.
constexpr float FullAtDaylight = 0.3f, GoneAtDaylight = 0.5f;

}  // namespace

void ReflectedLight::OnCreate() {
  _waterFlipAxis = waterFlipAxis;
  _initialAlpha = _renderer->alpha();
}

void ReflectedLight::OnEnable() { StartTask(SlowUpdate()); }

Task ReflectedLight::SlowUpdate() {
  while (Managers::InstExists()) {
    co_yield Task::NextFrame();
    if (!Managers::InstExists()) co_return;
    setY(_waterFlipAxis + HeightAboveWater);
    const float daylight = Blender::StateFor(0).ambientColor.value.grayscale();
    _renderer->setAlpha(_initialAlpha * Mathf::InverseLerp(GoneAtDaylight, FullAtDaylight, daylight));
    co_yield Task::Seconds(1.f);
  }
}
