#include "routine/ready_made/skein_ui.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/text.h"
#include "routine/routine.h"

namespace {

/// Hands `apply` a number that goes from `from` to exactly `to`, with the timing of `params`.
template <class Params, class Apply>
Routine::Steps Animate(Params params, float from, float to, Apply apply) {
  const auto valueAt = [&](float t) {
    if (t == params.duration) return to;
    return params.easeType ? MathfX::SineRemapLerp(t, *params.easeType, 0.f, params.duration, from, to)
                           : Mathf::Lerp(from, to, t / params.duration);
  };

  apply(valueAt(0.f));
  co_yield Wait::For().RealSeconds(params.delay, {.check = params.update});
  for (float t = 0.f; t < params.duration; t += Time::realDeltaTime()) {
    apply(valueAt(t));
    co_yield params.update ? Wait::Until().Happening(params.update) : Wait::For().Updates(1);
  }
  apply(to);
}

}  // namespace

ROUTINE(SkeinUI::Fade).Waits(1).Slots("params");
Routine::Steps SkeinUI::Fade(FadeParams params) {
  co_yield Animate(params, params.startAlpha, params.endAlpha, [&](float alpha) {
    if (params.graphic) params.graphic->setAlpha(alpha);
    if (params.canvas) params.canvas->alpha = alpha;
  });
}

ROUTINE(SkeinUI::CountUpwards).Waits(1).Slots("params");
Routine::Steps SkeinUI::CountUpwards(CountUpwardsParams params) {
  const auto show = [&](int number) { params.text->text = FormatArg(number).ToString(params.format); };
  co_yield Animate(params, 0.f, static_cast<float>(params.total), [&](float count) { show(Mathf::RoundToInt(count)); });
  show(params.total);  // A float cannot hold every int.
}
