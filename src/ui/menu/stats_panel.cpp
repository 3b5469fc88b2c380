/*
 * Plays a set of statistics as a timed show. Play_ empties the rows, shows the object and starts
 * the panel's fade, then has StartRow start three fades and a count for each row, set apart by
 * their delays alone. The handles gather in _animations, which Play_ watches for the end and
 * StopAnimations empties. When Play_ is told not to hide, the panel stays up and LingerAndHide can
 * take it down later.
 */
#include "ui/menu/stats_panel.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "platform/stats/stats.h"
#include "routine/ready_made/skein_ui.h"
#include "services/text/localized_text.h"
#include "ui/menu/menu.h"
#include "ui/menu/panel_stack.h"

REFLECT(StatsPanel, Component) {
  FIELD(canvasGroup);
  FIELD(statsInOrder);
  FIELD(labelsInOrder);
  FIELD(backingImagesInOrder);
  FIELD(statFadeInterval);
  FIELD(elementFadeInterval);
  FIELD(elementFadeDuration);
  FIELD(lingerDuration);
  FIELD(panelFadeDuration);
}

ROUTINE(StatsPanel::Play_).Slots("stats", "hide").Defaults(StatsPanel::StatSet(), true);
ROUTINE(StatsPanel::LingerAndHide_).Slots("delay");

namespace {

using MathfX::SineRemapEaseType;

/// A count takes a second for each power of ten, up to this.
constexpr float LongestCountSeconds = 3.f;

// Only the first letter is raised: a name spelt fooBar gives the key statFooBar.
std::string LabelKeyOf(Stat stat) {
  const std::string name = EnumName(stat);
  return Format("stat{0}{1}", Utf8::ToUpper(name.substr(0, 1)), name.substr(1));
}

template <auto Animation, class Params>
ISkein<> Started(const Params& params) {
  // Starting without waiting lets the animations run side by side; the returned handle is what is
  // later checked and stopped.
  const auto routine = Skein::Create<Animation>();
  routine->Start(params, {.waitUntilCompleted = false});
  return routine;
}

}  // namespace

ISkein<StatsPanel::StatSet, bool> StatsPanel::Play() {
  if (!play) play = Skein::Create<&StatsPanel::Play_>(this);
  return play;
}

ISkein<float> StatsPanel::LingerAndHide() {
  if (!lingerAndHide) lingerAndHide = Skein::Create<&StatsPanel::LingerAndHide_>(this);
  return lingerAndHide;
}

Routine::Steps StatsPanel::Play_(StatSet stats, bool hide) {
  ClearRows();
  object()->SetActive(true);
  _animations.push_back(Started<&SkeinUI::Fade>(SkeinUI::FadeParams{
      .canvas = canvasGroup, .endAlpha = 1.f, .duration = panelFadeDuration, .easeType = SineRemapEaseType::Out}));
  for (int row = 0; row < RowCount; ++row) {
    labelsInOrder[row]->SetKey(LabelKeyOf(stats.GetStat(row)));
    StartRow(row, Mathf::RoundToInt(stats.GetVal(row)));
  }

  // Both waits below also end when this level closes, so the player can cut the show short.
  const PanelLevel level = PanelLevel::Open(Menu::Inst()->targetDepth);
  const auto isComplete = [this] {
    return std::ranges::none_of(_animations, [](const ISkein<>& part) { return part->running(); });
  };
  co_yield Wait::Until().True(isComplete) | level.UntilClosed();
  // After an early close some rows are still fading or counting; after a full run this just
  // empties the list.
  StopAnimations();
  co_yield Wait::For().RealSeconds(lingerDuration) | level.UntilClosed();
  if (!hide) co_return;

  co_yield Skein::Create<&SkeinUI::Fade>()->Call(SkeinUI::FadeParams{
      .canvas = canvasGroup, .startAlpha = 1.f, .duration = panelFadeDuration, .easeType = SineRemapEaseType::In});
  object()->SetActive(false);
}

void StatsPanel::StartRow(int row, int total) {
  // One element step is taken off because the loop adds a step before each part. With the default
  // intervals row 2 starts from 1.5, so its label comes after 2 s, its backing after 2.5 s and its
  // number after 3 s.
  float delay = statFadeInterval * static_cast<float>(row) - elementFadeInterval;
  for (const Ref<Graphic>& part :
       std::array<Ref<Graphic>, 3>{labelsInOrder[row]->textComponent(), backingImagesInOrder[row], statsInOrder[row]}) {
    delay += elementFadeInterval;
    _animations.push_back(Started<&SkeinUI::Fade>(SkeinUI::FadeParams{.graphic = part,
                                                                      .endAlpha = 1.f,
                                                                      .delay = delay,
                                                                      .duration = elementFadeDuration,
                                                                      .easeType = SineRemapEaseType::Out}));
  }
  // The max keeps log10 away from zero and negative totals: 0 counts for 0 s. A total of 100 takes
  // 2 s, and 1000 and 50000 both take 3 s. The count shares the delay of the number's fade, so the
  // two start together.
  const float seconds = std::min(std::log10(static_cast<float>(std::max(total, 1))), LongestCountSeconds);
  _animations.push_back(
      Started<&SkeinUI::CountUpwards>(SkeinUI::CountUpwardsParams{.text = statsInOrder[row],
                                                                  .total = total,
                                                                  .duration = seconds,
                                                                  .delay = delay,
                                                                  .easeType = SineRemapEaseType::InOut}));
}

void StatsPanel::StopAnimations() {
  for (const ISkein<>& animation : std::exchange(_animations, {})) animation->Stop();
}

void StatsPanel::ClearRows() {
  // Stopped first, as a fade still running could raise the alphas again after they are set to 0.
  StopAnimations();
  for (int row = 0; row < RowCount; ++row) {
    labelsInOrder[row]->textComponent()->setAlpha(0.f);
    backingImagesInOrder[row]->setAlpha(0.f);
    statsInOrder[row]->setAlpha(0.f);
  }
}

Routine::Steps StatsPanel::LingerAndHide_(float delay) {
  // Unlike the waits in Play_, this one does not end with a menu level, and the panel then goes
  // without a fade.
  co_yield Wait::For().RealSeconds(delay);
  ClearRows();
  object()->SetActive(false);
}
