/*
 * Stretches the object from flat to the height it had at the start, over 0.6 seconds.
 */
#include "ui/widgets/fold_out.h"

REFLECT(FoldOut, Component) { FIELD(delay); }

namespace {

constexpr float FoldSeconds = 0.6f;

float InOutQuart(float t) { return t < 0.5f ? 8.f * std::pow(t, 4.f) : 1.f - 8.f * std::pow(1.f - t, 4.f); }

}  // namespace

void FoldOut::Do() {
  const auto unfold = [this, full = localScale()](float t) { setLocalScale({full.x, full.y * InOutQuart(t), full.z}); };
  // Flattened here already, so that it is not seen at full height during `delay`.
  unfold(0.f);
  _sequence = Tween::Progress(this, FoldSeconds, unfold).SetEase(Ease::Linear).SetDelay(delay);
}
