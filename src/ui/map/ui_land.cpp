/*
 * Hands one reign's record to the island's icons and fades its outline, which pulses only when
 * this land is the current land of that reign.
 */
#include "ui/map/ui_land.h"

#include "engine/canvas/canvas_group.h"
#include "saves/campaign_records.h"
#include "ui/map/ui_map_icon.h"

REFLECT(UILand, Component) { FIELD(outlineHighlight); }

namespace {

constexpr float DimmestOutline = 0.2f;
constexpr float BrightestOutline = 0.75f;

}  // namespace

void UILand::UpdateLand(const PreviousReignInfo& reign, int land) {
  isHighlighted = land == reign.currentLand;
  for (const Ref<UIMapIcon>& icon : GetComponentsInChildren<UIMapIcon>(true)) icon->UpdateIcon(reign, land);
}

void UILand::OnUpdate() {
  const float pulse = (std::sin(2.f * Time::realTime()) + 1.f) / 2.f;
  const float target = isHighlighted ? Mathf::Lerp(DimmestOutline, BrightestOutline, pulse) : 0.f;
  // Alpha moves by at most 1 per real second, so a change of highlight fades, towards 0.2 to 0.75
  // or to 0.
  outlineHighlight->alpha = Mathf::MoveTowards(outlineHighlight->alpha, target, Time::realDeltaTime());
}
