/*
 * Hands the text's material the amplitude, the period and the running real time on every update.
 */
#include "services/text/font_wobble.h"

#include "engine/canvas/text.h"
#include "engine/render/material.h"

REFLECT(FontWobble, Component) {
  FIELD(amplitude);
  FIELD(period);
}

void FontWobble::OnCreate() { _material = GetComponent<Text>()->material; }

void FontWobble::OnUpdate() { _material->SetVector("_FontParams", {amplitude, period, Time::realTime(), 0.f}); }
