/*
 * Carries a sun or moon round its orbit by the director's clock, and paints it and its glow
 * sprites from blended colours. On each update Travel places the body from its rising and setting
 * hours, and the painting is left out while it is held below the horizon. The hours are taken
 * again on a new day, or at once after InitializeMoon has set _lastUpdatedDay to -1. A moon also
 * keeps its phase in two material values, Cutoff and Reverse, from which PaintMoon works out the
 * strength of the glow.
 */
#include "presentation/sky/celestial_body.h"

#include "common/scene/managers.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/scenery/parallax_2d.h"
#include "realm/director.h"

ENUM_NAMES(CelestialBody::CelestialBodyType, Moon, Sun);
ENUM_NAMES(CelestialBody::TimeOfDayEvent, DayStart, NightStart);
ENUM_NAMES(CelestialBody::TimeOfDayOffset, Before, After);

REFLECT(CelestialBody, Component) {
  FIELD(celestialBodyType);
  FIELD(_updatesAt);
  FIELD(_risesOffset);
  FIELD(_risesTime);
  FIELD(_risesEvent);
  FIELD(_setsOffset);
  FIELD(_setsTime);
  FIELD(_setsEvent);
  FIELD(tintColor);
  FIELD(glowColor);
  FIELD(skyTopColor);
  FIELD(skyBottomColor);
  FIELD(moonMaterial);
  FIELD(bloodMoonMaterial);
}

namespace {

const PropertyId Reverse("_Reverse"), Cutoff("_Cutoff"), Tint("_Color"), ShadeColor("_ShadeColor");

// Null when there is no Managers instance, which the setup and teardown methods check for.
Ref<Director> Clock() { return Managers::InstExists() ? Managers::Inst()->director : nullptr; }

// Day 1 gives 0, day 4 gives 3/7, and day 8 is back at 0.
float PhaseOn(int day) { return float((day - 1) % CelestialBody::totalMoonStates) / CelestialBody::totalMoonStates; }

}  // namespace

void CelestialBody::OnCreate() {
  for (const Ref<SceneObject>& child : object()->children()) {
    if (const auto glow = child->GetComponent<SpriteRenderer>()) _glowRenderers.push_back(glow);
  }
  _renderer = GetComponent<SpriteRenderer>();
  cachedCameraId = Parallax2D::CameraIdOf(*this);
  if (celestialBodyType == CelestialBodyType::Moon && Clock()) Clock()->lunarCelestialBodies.push_back(this);
}

void CelestialBody::OnEnable() {
  if (Clock()) Clock()->OnIslandDayUpdatedFromNetwork.Subscribe(this, &CelestialBody::InitializeMoon);
}

void CelestialBody::OnDisable() {
  if (Clock()) Clock()->OnIslandDayUpdatedFromNetwork.Unsubscribe(this, &CelestialBody::InitializeMoon);
}

void CelestialBody::OnStart() {
  if (celestialBodyType == CelestialBodyType::Moon) StartTask(InitializeMoonSoon());
}

Task CelestialBody::InitializeMoonSoon() {
  co_yield Task::Seconds(1.f);
  InitializeMoon();
}

void CelestialBody::OnUpdate() {
  // While the clock is not playing the body stays where it is but is still painted.
  if (Clock()->playing && !Travel()) return;
  if (celestialBodyType == CelestialBodyType::Moon) return PaintMoon();
  _renderer->color = tintColor.GetValue(cachedCameraId);
  PaintGlow(glowColor.GetValue(cachedCameraId));
}

bool CelestialBody::Travel() {
  const Director& clock = *Clock();
  const float hour = clock.currentTime();
  // A new day is not enough by itself: until the hour passes _updatesAt, the hours of the day
  // before stay in force.
  if (_lastUpdatedDay == -1 || (clock.CurrentSeasonDay() != _lastUpdatedDay && hour > _updatesAt)) {
    _risesAt = CalculateOffsetTimeOfDay(_risesEvent, _risesTime, _risesOffset);
    _setsAt = CalculateOffsetTimeOfDay(_setsEvent, _setsTime, _setsOffset);
    orbitCenter = clock.orbitCenter();
    orbitScale = clock.orbitScale();
    _lastUpdatedDay = clock.CurrentSeasonDay();
  } else if (_setsAt < hour && hour < _risesAt && _placedBelowHorizon) {
    return false;
  }
  // Held below the horizon only once it has been placed there: after a jump of the clock from the night into the day
  // it would otherwise hang in the daylight sky where the jump found it, and a reload would show it elsewhere.
  _placedBelowHorizon = _setsAt < hour && hour < _risesAt;

  // Rising at 6 and setting at 18, hour 12 gives 0.5, the top of the orbit. Setting at 6 and
  // rising at 18, hour 12 lies halfway between the two, and the added 1 makes it 1.5, the bottom.
  const float fraction = _risesAt < _setsAt ? CircularInterval(hour, _risesAt, _setsAt, HoursPerDay)
                                            : CircularInterval(hour, _setsAt, _risesAt, HoursPerDay) + 1.f;
  const float angle = fraction * Mathf::PI;
  setLocalPosition({orbitCenter + Vector2(-std::cos(angle), std::sin(angle)) * orbitScale, localPosition().z});
  return true;
}

float CelestialBody::CircularInterval(float t, float left, float right, float divisor) {
  if (left < t && t < right) return (t - left) / (right - left);
  // With left 6, right 18 and divisor 24, t = 0 gives 6 / 12 + 1 = 1.5. At t = right the result is
  // 1, and at t = left it is 2, which is the same point of the orbit as 0.
  return std::fmod(t + divisor - right, divisor) / (left + divisor - right) + 1.f;
}

float CelestialBody::CalculateOffsetTimeOfDay(TimeOfDayEvent event, TimeOfDayOffset direction, float offset) {
  if (!IsDefined(event) || !IsDefined(direction)) {
    Log::Error(IsDefined(event) ? "Celestial body: Invalid Rise Time." : "Celestial body: Invalid Rise Event.");
    return 0.f;
  }
  const TimesOfDay& times = *Clock()->CurrentTimesOfDay();
  const float hour = event == TimeOfDayEvent::DayStart ? times.dayStart : times.nightStart;
  return direction == TimeOfDayOffset::After ? hour + offset : hour - offset;
}

void CelestialBody::PaintMoon() {
  const Color tint = tintColor.GetValue(cachedCameraId);
  Color glow = glowColor.GetValue(cachedCameraId);
  Material& material = *_renderer->material();
  material.SetColor(Tint, tint);
  _renderer->color = isBloodMoon ? tint : Color::white;
  if (!isBloodMoon) {
    const Color skyMidColor =
        Color::Lerp(skyTopColor.GetValue(cachedCameraId), skyBottomColor.GetValue(cachedCameraId), 0.5f);
    material.SetColor(ShadeColor, skyMidColor);
    const float reversed = material.GetFloat(Reverse) == 0.f ? 0.f : 1.f;
    // The glow grows and shrinks with the phase. With Reverse at 1, day 1 gives 0 and day 4 gives
    // 3/7; with Reverse at 0, day 8 gives 1 and day 11 gives 4/7.
    glow.a *= 1.f - std::abs(reversed - material.GetFloat(Cutoff));
  }
  PaintGlow(glow);
}

void CelestialBody::PaintGlow(Color color) {
  for (const Ref<SpriteRenderer>& glow : _glowRenderers) glow->color = color;
}

void CelestialBody::InitializeMoon() {
  // Makes Travel take the hours again, even for a sun or a blood moon, which skip the phase below.
  _lastUpdatedDay = -1;
  if (isBloodMoon || celestialBodyType != CelestialBodyType::Moon) return;
  const int day = Clock()->TotalDaysInReign();
  _renderer->material()->SetFloat(Cutoff, PhaseOn(day));
  const float weeks = float(day - 1) / float(totalMoonStates);
  // Days 1 to 7 set Reverse to 1, days 8 to 14 set it to 0, and day 15 begins again with 1.
  _renderer->material()->SetFloat(Reverse, std::floor(std::fmod(weeks, 2.f)) == 0.f);
}

void CelestialBody::IncrementMoonPhase() {
  const int day = Clock()->TotalDaysInReign();
  Material& material = *_renderer->material();
  material.SetFloat(Cutoff, PhaseOn(day));
  // The direction turns only where the phase comes back to 0, as on days 8 and 15. curDay keeps a
  // second call on such a day from turning it back.
  if (PhaseOn(day) != 0.f || day == 1 || day == std::exchange(curDay, day)) return;
  material.SetFloat(Reverse, material.GetFloat(Reverse) == 0.f);
}

void CelestialBody::SwapLunarMaterials(Ref<Material> swapMat, bool setBloodMoon) {
  Material& material = *_renderer->material();
  if (material.name().find(swapMat->name()) != std::string::npos) return;
  // The phase goes on behind the red moon.
  const float cutoff = material.GetFloat(Cutoff), reverse = material.GetFloat(Reverse);
  material.CopyFrom(*swapMat);
  material.SetFloat(Cutoff, cutoff);
  material.SetFloat(Reverse, reverse);
  isBloodMoon = setBloodMoon;
}
