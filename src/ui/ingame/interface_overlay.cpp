/*
 * Fades texts, a vignette and a save icon in and out over the game, and switches its own object
 * off once nothing needs it. Whatever shows something calls Activate first, which also cancels a
 * switch-off that is still pending. The day counter, the save icon and a run's ending can overlap,
 * so each checks for the others before it starts Deactivate. The flag _showingEnding and the count
 * of save icon calls are what they check.
 */
#include "ui/ingame/interface_overlay.h"

#include "buildings/ship/boat.h"
#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "flow/game.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/ready_made/skein_ui.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "services/text/language.h"
#include "services/text/localized_text.h"
#include "ui/day_label.h"
#include "wildlife/guide/ghost_hint_data.h"
#include "world/challenge/challenge_data.h"

REFLECT(InterfaceOverlay, Component) {
  FIELD(vignette);
  FIELD(dayCounter);
  FIELD(textColorNormalDay);
  FIELD(textColorBossDay);
  FIELD(textColorRecoveryDay);
  FIELD(gameOverText);
  FIELD(gameOverDays);
  FIELD(gameOverDaysPanel);
  FIELD(textGlow);
  FIELD(textDark);
  FIELD(particles);
  FIELD(daysAppearSound);
  FIELD(watermark);
  FIELD(saveIconGroup);
  FIELD(continuePrompt);
  FIELD(continueGlyph);
}

ROUTINE(InterfaceOverlay::DayCounterShow).Slots("numDays");
ROUTINE(InterfaceOverlay::GameOverShow);
ROUTINE(InterfaceOverlay::Deactivate).Slots("delay");

namespace {

constexpr float VignetteAlpha = 0.6f;
constexpr float VignetteFadeSeconds = 1.f;
constexpr float DayFadeInSeconds = 0.3f;
constexpr float DayShownSeconds = 10.f;
constexpr float DayFadeOutSeconds = 1.f;
/// The overlay stays on a moment longer than its fades.
constexpr float DeactivateMargin = 0.02f;

/// Null leaves the message as it is.
const char* ResultKeyOf(GameRunFlag ending) {
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  switch (ending) {
    case GameRunFlag::Lost:
      // An ordinary run and a DireIsland challenge have their own keys. In another challenge only
      // multiplayer sets one, and otherwise the null key keeps the text that is there.
      if (!challenge) return "gameOver";
      if (challenge->challengeType == ChallengeData::ChallengeType::DireIsland) return "challengeOver";
      return ChallengeData::InMpChallenge() ? "gameOverCoop" : nullptr;
    case GameRunFlag::TimeUp: return "timeOver";
    case GameRunFlag::SailAway: return "hintFinal";
    case GameRunFlag::ChallengeEnd: return "challengeComplete";
    default: return nullptr;
  }
}

/// How wide `measured`'s rectangle is in the units of `target`'s own, from its left edge to its right as the screen
/// places them.
float WidthIn(const RectTransform& target, const RectTransform& measured) {
  // Both edges go through screen space because the two rectangles may be scaled differently. An
  // edge pair of -50 and 50 drawn at twice its size spans 200 on screen, which is 50 wide for a
  // target drawn at four times its size.
  const CanvasSpace from = measured.space();
  const CanvasSpace to = target.space();
  const float left = to.ToLocal(from.ToScreen({from.rect.xMin(), 0.f})).x;
  const float right = to.ToLocal(from.ToScreen({from.rect.xMax(), 0.f})).x;
  return std::abs(right - left);
}

}  // namespace

void InterfaceOverlay::OnCreate() {
  _deactivate = Skein::Create<&InterfaceOverlay::Deactivate>(this);
  gameOverShow = Skein::Create<&InterfaceOverlay::GameOverShow>(this);
  dayCounterShow = Skein::Create<&InterfaceOverlay::DayCounterShow>(this);
  iconFade = Skein::Create<&SkeinUI::Fade>();
  _gameOverMessage = gameOverText->GetComponent<LocalizedText>();
  const auto saveIconFade = [this](float from, float to) {
    return SkeinUI::FadeParams{.canvas = saveIconGroup,
                               .startAlpha = from,
                               .endAlpha = to,
                               .duration = saveIconFadeDuration,
                               .easeType = MathfX::SineRemapEaseType::Out};
  };
  fadeInParams = saveIconFade(0.f, 1.f);
  fadeOutParams = saveIconFade(1.f, 0.f);
}

void InterfaceOverlay::OnEnable() {
  // Coming on blanks everything, so callers activate first and fade in afterwards; the other way
  // round this would wipe what they had just shown.
  FadeTexts(0.f);
  // The result's sparkles from an earlier showing stay away.
  particles->object()->SetActive(false);
  saveIconGroup->alpha = 0.f;
  continuePrompt->alpha = 0.f;
}

void InterfaceOverlay::OnDisable() { gameOverShow->Stop(); }

void InterfaceOverlay::Activate() {
  // An earlier Hide may still be counting down, and its Deactivate would switch off what is about
  // to show.
  _deactivate->Stop();
  object()->SetActive(true);
}

Routine::Steps InterfaceOverlay::Deactivate(float delay) {
  // Counted in real time, so a paused or slowed game doesn't hold the overlay on.
  co_yield Wait::For().RealSeconds(delay);
  object()->SetActive(false);
}

void InterfaceOverlay::Hide(float duration) {
  if (Managers::Inst()->game->state() == GameState::Loss || !activeInHierarchy()) return;
  // Nothing else clears this flag, so after a vignette or a result the overlay stays on until a
  // Hide gets this far.
  _showingEnding = false;
  FadeTexts(duration);
  saveIconGroup->alpha = 0.f;
  FadeVignette(0.f, duration);
  // A fade of 2 seconds switches the object off after 2.02. A further Hide starts the wait again.
  _deactivate->Start(duration + DeactivateMargin, {.resetIfStarted = true, .waitUntilCompleted = false});
}

void InterfaceOverlay::FadeTexts(float duration) {
  // The continue prompt isn't among these; it goes with HideContinuePrompt or when the object next
  // comes on.
  for (const Ref<Graphic>& part :
       std::array<Ref<Graphic>, 4>{dayCounter, gameOverText, gameOverDays, gameOverDaysPanel}) {
    part->CrossFadeAlpha(0.f, duration);
  }
}

// The end of a run

void InterfaceOverlay::ShowVignette() {
  if (DebugDisable) return;
  Activate();
  _showingEnding = true;
  FadeVignette(VignetteAlpha, VignetteFadeSeconds);
}

void InterfaceOverlay::FadeVignette(float alpha, float duration) {
  // Two tweens at once would both write the vignette's alpha. The new one starts from the present
  // alpha, so cutting a fade short makes no jump.
  _tweener.Kill();
  _tweener = Tween::To(this, vignette->alpha(), alpha, duration, [this](float faded) { vignette->setAlpha(faded); });
}

void InterfaceOverlay::StartFullscreenResultNotification(GameRunFlag ending) {
  if (DebugDisable) return;
  Activate();
  _showingEnding = true;
  // The day's number stands where the message goes.
  dayCounter->CrossFadeAlpha(0.f, DayFadeInSeconds);
  if (const char* key = ResultKeyOf(ending)) _gameOverMessage->SetKey(key);
  gameOverShow->Start({.waitUntilCompleted = false});
}

// The panel and the message start to fade in at once, the day number bursts in with sparkles and
// sound after 1 second, and it begins to cool after 3. The cooling lasts until second 8, though
// the routine itself ends at 6.
Routine::Steps InterfaceOverlay::GameOverShow() {
  gameOverDays->text = DayNumeral(Managers::Inst()->director->CurrentSchedulerDay());
  gameOverDays->color = textGlow;
  gameOverDaysPanel->CrossFadeAlpha(1.f, 0.2f);
  gameOverText->CrossFadeAlpha(1.f, 2.f);
  co_yield Wait::For().Seconds(1.f);

  particles->sizeDelta.x = WidthIn(*particles, *gameOverDays->GetComponent<RectTransform>());
  particles->object()->SetActive(true);
  gameOverDays->CrossFadeAlpha(1.f, 0.1f);
  daysAppearSound->Play();
  co_yield Wait::For().Seconds(2.f);

  // Not kept in _tweener, so a vignette fade that begins meanwhile doesn't cut the cooling short.
  Tween::To(this, textGlow, textDark, 5.f, [this](Color cooled) { gameOverDays->color = cooled; });
  co_yield Wait::For().Seconds(3.f);
}

void InterfaceOverlay::ShowContinuePrompt() {
  if (DebugDisable) return;
  Activate();
  // Read at each call, so that the glyph suits the controls in use when the prompt comes up.
  continueGlyph->SetInteger("ControlScheme", static_cast<int>(Language::controlScheme()));
  continueGlyph->SetInteger("Action", static_cast<int>(GlyphAction::Pay));
  continuePrompt->alpha = 1.f;
}

void InterfaceOverlay::HideContinuePrompt() { continuePrompt->alpha = 0.f; }

// Dawn

void InterfaceOverlay::StartDayCounterShow(int numDays) {
  if (DebugDisable) return;
  Activate();
  dayCounterShow->Start(numDays, {.waitUntilCompleted = false});
}

Routine::Steps InterfaceOverlay::DayCounterShow(int numDays) {
  dayCounter->text = DayNumeral(numDays);
  dayCounter->color = ColorOfToday(textColorNormalDay, textColorBossDay, textColorRecoveryDay);
  dayCounter->CrossFadeAlpha(1.f, DayFadeInSeconds);
  co_yield Wait::For().Seconds(DayShownSeconds);
  dayCounter->CrossFadeAlpha(0.f, DayFadeOutSeconds);

  const Ref<Boat> boat = Managers::Inst()->dominion->boat;
  // With a save icon still up the object has to stay on, and the last HideSaveIcon then finds this
  // routine over and hides the overlay itself. An ending keeps it on until Hide.
  if (!boat || boat->state == BoatState::Sailing || _showingEnding || numShowSaveIconCalls > 0) co_return;
  _deactivate->Start(DayFadeOutSeconds, {.resetIfStarted = true, .waitUntilCompleted = false});
}

// Saving

void InterfaceOverlay::FadeSaveIcon(const SkeinUI::FadeParams& fade) {
  // A fade the other way may still be running, and both would write the icon's alpha.
  iconFade->Stop();
  iconFade->Start(fade, {.waitUntilCompleted = false});
}

void InterfaceOverlay::ShowSaveIcon() {
  if (DebugDisable) return;
  Activate();
  // Only the step from 0 to 1 fades the icon in; a second saver raises the count to 2 and leaves
  // the picture alone.
  if (numShowSaveIconCalls++ == 0) FadeSaveIcon(fadeInParams);
}

void InterfaceOverlay::HideSaveIcon() {
  if (numShowSaveIconCalls < 1) {
    Log::Error("numShowSaveIconCalls below 0, missmatch between number of ShowSaveIcon and HideSaveIcon!");
  }
  // Held at 0, so that one hide too many can't swallow the next show: from -1 the count would come
  // back to 0 and that saver's own hide would be out of step.
  numShowSaveIconCalls = std::max(numShowSaveIconCalls - 1, 0);
  if (numShowSaveIconCalls > 0) return;
  FadeSaveIcon(fadeOutParams);
  // A running Deactivate or day counter will see to the switch-off, and an ending must stay up.
  // Only with none of them is it left to this call.
  const bool isBusy = _deactivate->running() || dayCounterShow->running() || _showingEnding;
  if (!isBusy) Hide(saveIconFadeDuration);
}
