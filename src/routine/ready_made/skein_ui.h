#pragma once

#include <optional>
#include <string>

#include "common/maths/mathf_x.h"
#include "routine/core/steps.h"
#include "routine/events/skein_event.h"

class CanvasGroup;
class Graphic;
class Text;

/// Routines for menus. They go by real time, so they also run while the game is paused:
/// `fade->Call(SkeinUI::FadeParams{.canvas = panel, .endAlpha = 1.f, .duration = 0.5f})`.
namespace SkeinUI {

struct FadeParams {
  Ref<Graphic> graphic;  ///< Either or both.
  Ref<CanvasGroup> canvas;
  float startAlpha = 0.f;
  float endAlpha = 0.f;
  float delay = 0.f;
  float duration = 0.f;
  std::optional<MathfX::SineRemapEaseType> easeType;
  EventRef update;  ///< Paces the fade; none for every Update.
};

struct CountUpwardsParams {
  Ref<Text> text;
  int total = 0;
  float duration = 0.f;
  float delay = 0.f;
  std::string format;  ///< A number style such as "D2".
  std::optional<MathfX::SineRemapEaseType> easeType;
  EventRef update;
};

Routine::Steps Fade(FadeParams params);
Routine::Steps CountUpwards(CountUpwardsParams params);

}  // namespace SkeinUI
