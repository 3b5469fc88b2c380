/*
 * Keeps its light registered with the current LightFaker while enabled. A night light is also
 * switched by the realm's day events, each time after a random delay.
 */
#include "presentation/light/auto_light_register.h"

#include "common/scene/managers.h"
#include "engine/render/light.h"
#include "presentation/light/light_faker.h"
#include "realm/dominion.h"

REFLECT(AutoLightRegister, Component) { FIELD(nightLightOnly); }

void AutoLightRegister::OnCreate() { lightRef = GetComponent<Light>(); }

void AutoLightRegister::OnStart() {
  if (!nightLightOnly) return;
  Managers::Inst()->dominion->OnDayStart.Subscribe(this, &AutoLightRegister::HandleOnDayStart);
  Managers::Inst()->dominion->OnDayEnd.Subscribe(this, &AutoLightRegister::HandleOnDayEnd);
}

void AutoLightRegister::OnEnable() {
  if (const auto lights = LightFaker::Current()) lights->RegisterNewLight(lightRef);
  // By day the next event to come is the day's end, so a night light enabled now has to be put out
  // here.
  if (nightLightOnly && Managers::Inst()->dominion->isDaytime) LightEnd();
}

void AutoLightRegister::OnDisable() {
  if (const auto lights = LightFaker::Current()) lights->DeregisterLight(lightRef);
}

void AutoLightRegister::HandleOnDayStart() {
  // Each light draws its own delay of up to five seconds, so lights that hear the same event go
  // out one by one.
  CallAfter(Random::Range(0.f, nightLightDelay), [this] { LightEnd(); });
}

void AutoLightRegister::HandleOnDayEnd() {
  CallAfter(Random::Range(0.f, nightLightDelay), [this] { LightStart(); });
}

void AutoLightRegister::LightStart() { lightRef->setEnabled(true); }

// Only the light is disabled; it stays registered until OnDisable.
void AutoLightRegister::LightEnd() { lightRef->setEnabled(false); }
