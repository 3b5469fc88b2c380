/*
 * Shows a hint in the world, with its glyph, when a monarch comes near or at once if asked.
 * OnCreate makes the text invisible and disables the component; Show starts a routine that enables
 * it after a delay, and from then on OnUpdate watches the distance to the nearest monarch.
 * `_state` leads from Hidden to the hint or to the request to stand here, and between those two,
 * but never back to Hidden. The label's alpha is changed by one routine and the glyph's by a
 * tween, so each can fade without the other.
 */
#include "ui/ingame/info_text.h"

#include "common/scene/managers.h"
#include "common/units/animation_x.h"
#include "economy/payable.h"
#include "economy/payable_manager.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "services/text/language.h"
#include "services/text/localized_text.h"
#include "wildlife/guide/tutorial_manager.h"
#include "world/biome/biome_holder.h"

ENUM_NAMES(Hint, Introduction, FinalHint, Move, SkipIntro, GreedDefeated, CrownLost, NewReign, ChallengeCompleted,
           ChallengeFailed, RulerAbilityControls);
ENUM_NAMES(InfoText::GlyphPlacement, None, Under, Over, OnPayable);

REFLECT(InfoText, Component) {
  FIELD(hint);
  FIELD(glyphPlacement);
  FIELD(alpha);
  FIELD(requireStandHere);
  FIELD(_applicableBiomes);
  FIELD(glyph);
  FIELD(stepStartedSound);
  FIELD(appearRange);
  FIELD(localizedText);
}

ROUTINE(InfoText::ShowInternal).Waits(1).Slots("pos", "delay", "duration");
ROUTINE(InfoText::FadeOutInternal).Waits(1);
ROUTINE(InfoText::CrossfadeTextRoutine).Waits(1).Slots("alpha", "duration");
ROUTINE(InfoText::SwapToHint).Waits(1);
ROUTINE(InfoText::SwapToStandHere).Waits(1);
ROUTINE(InfoText::TapOnCoins).Waits(1).Slots("payable");

namespace {

constexpr const char* StandHereKey = "hintStandHere";
constexpr Vector3 FingerGlyphOffset{-0.625f, 0.125f, 0.f};
constexpr int MostPayablesInReach = 5;
constexpr float StartOffsetX = 0.05f;
constexpr float GlyphUnderY = -0.375f;
constexpr float GlyphOverY = 1.25f;
constexpr float StandingWithin = 1.f;
// This is wider than StandingWithin: at a distance of 1.2 the text still asks the monarch to stand
// here, but the glyph already fades in with it.
constexpr float GlyphShownWithin = 1.5f;

constexpr float FadeInSeconds = 1.f;
constexpr float SwapSeconds = 0.2f;
constexpr float FadeOutDelay = 0.5f;
constexpr float FadeOutSeconds = 0.8f;
constexpr float FingerMoveSeconds = 0.3f;
constexpr float FingerTapSeconds = 0.4f;

struct Wording {
  const char* key = "";
  // Action 0 is a real action, the one of Hint::Move, so having no action needs a value of its
  // own.
  std::optional<int> glyphAction;
};

// The first playthrough has its own text, and later ones alternate: 2 gives introductionRetry, 3
// gives introductionRetry2 and 4 introductionRetry again.
const char* IntroductionKey() {
  const int playthroughs = Game::numberOfPlaythroughsInSession;
  return playthroughs == 1 ? "introduction" : playthroughs % 2 == 0 ? "introductionRetry" : "introductionRetry2";
}

Wording WordingOf(Hint hint) {
  switch (hint) {
    case Hint::Introduction: return {IntroductionKey()};
    case Hint::FinalHint: return {"hintFinal"};
    case Hint::Move: return {"", 0};
    case Hint::SkipIntro: return {"hintSkipIntro", 5};
    case Hint::GreedDefeated: return {"hintGreedDefeated"};
    case Hint::CrownLost: return {"hintCrownLost"};
    case Hint::NewReign: return {"hintNewReign"};
    case Hint::ChallengeCompleted: return {"hintChallengeComplete"};
    case Hint::ChallengeFailed: return {"hintChallengeFailed"};
    case Hint::RulerAbilityControls: return {"hintAbility", 7};
  }
  return {};
}

std::optional<float> XOf(Ref<Player> monarch) { return monarch ? std::optional(monarch->x()) : std::nullopt; }

// None means that there is nowhere to go, and SetPosition then keeps the present x. The nearest
// player is sought from `present`, while the other places do not depend on it.
std::optional<float> PlaceFor(InfoText::ShowPos pos, float present) {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  const std::optional<float> one = XOf(dominion->GetPlayer(0));
  const std::optional<float> two = XOf(dominion->GetPlayer(1));
  switch (pos) {
    case InfoText::ShowPos::Current: break;
    case InfoText::ShowPos::NearestPlayer: return XOf(dominion->GetNearestPlayer(present));
    case InfoText::ShowPos::PlayerOne: return one;
    case InfoText::ShowPos::PlayerTwo: return two;
    case InfoText::ShowPos::BetweenPlayers: return one && two ? (*one + *two) / 2.f : two;
    case InfoText::ShowPos::P1MainCamera: return CameraMarshaller::Inst()->GetCamera(0)->x();
    case InfoText::ShowPos::PlayerStartX: return Managers::Inst()->game->playerStartX;
  }
  return std::nullopt;
}

}  // namespace

void InfoText::OnCreate() {
  _glyphAnimator = glyph->GetComponent<Animator>();
  _label = localizedText->GetComponent<TextMesh>();
  glyph->setAlpha(0.f);
  HandleLanguageChanged();
  Language::OnLanguageChanged.Subscribe(this, &InfoText::HandleLanguageChanged);

  // The handles must exist before anything starts them: CrossFade below already uses `_crossfade`.
  _show = Skein::Create<&InfoText::ShowInternal>(this);
  _hide = Skein::Create<&InfoText::FadeOutInternal>(this);
  _tapOnCoins = Skein::Create<&InfoText::TapOnCoins>(this);
  _crossfade = Skein::Create<&InfoText::CrossfadeTextRoutine>(this);
  _clearTweener = [this] { _tweener = {}; };
  // With a duration of 0 the routine sets the alpha to 0 without waiting for a frame.
  CrossFade(0.f, 0.f);
  Managers::Inst()->tutorial->hintInfos.push_back(this);
  // ShowInternal enables it again, once the biome has been checked and the delay has passed.
  setEnabled(false);
}

void InfoText::OnStart() {
  // The shift comes before Setup, which looks for payables and the nearest monarch around x.
  setX(x() + StartOffsetX);
  Setup();
}

void InfoText::OnDestroy() {
  if (glyph) Destroy(glyph->object());
  // The glyph's tween calls back into this object, so it must not outlive it.
  _tweener.Kill();
  _tweenerMove.Kill();
}

void InfoText::Setup() {
  Log::Info("Setup run for {0}", name());
  HandleLanguageChanged();
  PlaceGlyph();
  const Wording wording = WordingOf(hint);
  // This follows PlaceGlyph because the animator takes no control scheme while its object is
  // inactive. SetGlyphAction sends the scheme again, now that the glyph may be on.
  if (wording.glyphAction) SetGlyphAction(*wording.glyphAction);
  _currentHintTextKey = wording.key;
  // Hint::Move has a glyph but no words, so its label is emptied instead of being given a key.
  _currentHintTextKey.empty() ? localizedText->SetText("") : localizedText->SetKey(_currentHintTextKey);
}

void InfoText::PlaceGlyph() {
  glyph->object()->SetActive(glyphPlacement != GlyphPlacement::None);
  if (glyphPlacement == GlyphPlacement::None) return;
  if (glyphPlacement != GlyphPlacement::OnPayable) {
    const Vector3 place = glyph->localPosition();
    // Only the height changes; x and z stay as they were placed.
    return glyph->setLocalPosition(
        {place.x, glyphPlacement == GlyphPlacement::Over ? GlyphOverY : GlyphUnderY, place.z});
  }
  // The finger is for touch alone. Under another control scheme the glyph stays where it is.
  if (Language::controlScheme() != ControlScheme::Touch) return;
  std::array<Ref<Payable>, MostPayablesInReach> payableBuffer;
  for (const Ref<Payable>& payable : Managers::Inst()->payables->RetrievePayables(x(), 0.f, payableBuffer, false)) {
    // The first payable that `playerOne` can pay gets the finger, and the search ends there.
    if (!payable->CanPay(Managers::Inst()->dominion->playerOne)) continue;
    _tapOnCoins->Start(payable);
    return;
  }
}

void InfoText::HandleLanguageChanged() { SetControlScheme(Language::ControlSchemeOf(GlyphPlayer())); }

void InfoText::SetControlScheme(ControlScheme scheme) {
  // A call that comes while the glyph is inactive is dropped, not remembered, so SetGlyphAction
  // and FadeIn each send the scheme again.
  if (!_glyphAnimator || !_glyphAnimator->activeInHierarchy() || glyphPlacement == GlyphPlacement::None) return;
  _glyphAnimator->SetInteger(AnimatorParam::ControlScheme, ToBits(scheme));
  // On a shared keyboard the two players hold different keys.
  _glyphAnimator->SetInteger(AnimatorParam::Player, GlyphPlayer());
}

int InfoText::GlyphPlayer() const {
  // The language can change while there are no managers or no dominion yet; input player 0 then
  // stands in.
  if (!Managers::InstExists() || !Managers::Inst()->dominion) return 0;
  const Ref<Player> nearest = Managers::Inst()->dominion->GetNearestPlayer(x());
  return Language::InputPlayerOf(nearest ? nearest->playerId : 0);
}

void InfoText::SetGlyphAction(int action) {
  if (!_glyphAnimator || glyphPlacement == GlyphPlacement::None) return;
  HandleLanguageChanged();
  _glyphAnimator->SetInteger(AnimatorParam::Action, action);
}

void InfoText::SetPosition(ShowPos pos) { setX(PlaceFor(pos, x()).value_or(x())); }

// Coming and going

void InfoText::Show(float delay, ShowPos pos, bool showNow, bool playSound, std::optional<float> duration) {
  _showNow = showNow;
  _playSound = playSound;
  // The place is taken now and again after the delay, since the monarchs may have moved by then.
  SetPosition(pos);
  _show->Start(pos, delay, duration, {.waitUntilCompleted = false});
}

Routine::Steps InfoText::ShowInternal(ShowPos pos, float delay, std::optional<float> duration) {
  // In a biome that is not listed the whole object is switched off, and the hint does not appear.
  if (!std::ranges::count(_applicableBiomes, BiomeHolder::Inst()->BiomeIndex())) {
    object()->SetActive(false);
    co_return;
  }
  co_yield Wait::For().Seconds(delay);
  SetPosition(pos);
  setEnabled(true);
  if (!duration) co_return;
  // The duration counts from the enabling, not from the moment the text appears. With a delay of 2
  // and a duration of 5 seconds, the fade-out routine is called at 7, starts fading at 7.5 and
  // ends at 8.3.
  co_yield Wait::For().Seconds(*duration);
  co_yield _hide->Call();
}

float InfoText::distanceToMonarch() const {
  const Ref<Player> nearest = Managers::Inst()->dominion->GetNearestPlayer(x());
  // Without a monarch the distance is infinite, so no range is ever reached and only `_showNow`
  // can bring the hint up.
  return nearest ? std::abs(nearest->x() - x()) : Mathf::Infinity;
}

void InfoText::OnUpdate() {
  const float distance = distanceToMonarch();
  if (_state == State::Hidden) {
    // FadeIn changes `_state`, so this happens once. With the default range of 7, a monarch at 6
    // brings up the text, which first asks to stand here if `requireStandHere` is set.
    if (_showNow || distance < appearRange) FadeIn(requireStandHere && distance > StandingWithin);
  } else if (requireStandHere && distance < StandingWithin && _state == State::ShowingStandHere) {
    Skein::Create<&InfoText::SwapToHint>(this, {.startNow = true});
  } else if (requireStandHere && distance >= StandingWithin && _state == State::ShowingHint) {
    Skein::Create<&InfoText::SwapToStandHere>(this, {.startNow = true});
  }
}

void InfoText::FadeIn(bool standHere) {
  localizedText->SetKey(standHere ? StandHereKey : _currentHintTextKey);
  _state = standHere ? State::ShowingStandHere : State::ShowingHint;
  if (_playSound && stepStartedSound) stepStartedSound->Play(position());
  CrossFade(alpha, FadeInSeconds);
  HandleLanguageChanged();  // for the monarch it shows itself to
  // From further away the glyph stays hidden, and SwapToHint brings it in with the hint itself.
  if (!requireStandHere || distanceToMonarch() <= GlyphShownWithin) FadeGlyph(alpha, FadeInSeconds);
}

Routine::Steps InfoText::SwapToHint() {
  CrossFade(0.f, SwapSeconds);
  // The wait is as long as the fade, so that the words are changed when the old ones are gone.
  co_yield Wait::For().Seconds(SwapSeconds);
  localizedText->SetKey(_currentHintTextKey);
  CrossFade(alpha, SwapSeconds);
  FadeGlyph(alpha, SwapSeconds);
  _state = State::ShowingHint;
}

Routine::Steps InfoText::SwapToStandHere() {
  CrossFade(0.f, SwapSeconds);
  // The glyph belongs to the hint, so it leaves with it and is not faded in again below.
  FadeGlyph(0.f, SwapSeconds);
  co_yield Wait::For().Seconds(SwapSeconds);
  localizedText->SetKey(StandHereKey);
  CrossFade(alpha, SwapSeconds);
  _state = State::ShowingStandHere;
}

void InfoText::FadeOut() { _hide->Start({.waitUntilCompleted = false}); }

Routine::Steps InfoText::FadeOutInternal() {
  co_yield Wait::For().Seconds(FadeOutDelay);
  CrossFade(0.f, FadeOutSeconds);
  FadeGlyph(0.f, FadeOutSeconds);
  // The last wait keeps the routine running until both fades are over. Whoever yields on it goes
  // on after 1.3 seconds in all.
  co_yield Wait::For().Seconds(FadeOutSeconds);
}

void InfoText::CrossFade(float targetAlpha, float duration) {
  // All fades of the text share one handle, and a new one restarts it, so that two fades do not
  // write the same alpha in turn.
  _crossfade->Start(targetAlpha, duration, {.resetIfStarted = true, .waitUntilCompleted = false});
}

Routine::Steps InfoText::CrossfadeTextRoutine(float targetAlpha, float duration) {
  if (!_label) co_return;
  // Starting from the present alpha lets a fade take over from an unfinished one without a jump.
  const float originalAlpha = _label->color.a;
  // Every frame of the fade shows its own step, counted with that frame's time; the frame after the last shows the
  // target.
  for (float elapsed = 0.f; elapsed < duration;) {
    // A fade from 0 to 0.7 in one second, at half a second a frame, shows 0, then 0.35, and then
    // 0.7 from the line after the loop.
    _label->color.a = Mathf::Lerp(originalAlpha, targetAlpha, elapsed / duration);
    elapsed += Time::deltaTime();
    co_yield Wait::ForUpdate;
  }
  _label->color.a = targetAlpha;
}

void InfoText::FadeGlyph(float targetAlpha, float duration) {
  // The old fade has to end first, or both would set the glyph's alpha. The new one starts from
  // the alpha the old one had reached.
  _tweener.Kill();
  _tweener = Tween::To(this, glyph->alpha(), targetAlpha, duration, [this](float faded) { glyph->setAlpha(faded); });
  _tweener.OnComplete(_clearTweener);
}

Routine::Steps InfoText::TapOnCoins(Ref<Payable> payable) {
  while (payable && _state != State::ShowingHint) co_yield Wait::ForUpdate;
  // The payable may vanish or lose its price during the waits, so both are checked again before
  // each move. A price of 0 ends the loop before it could be used as a divisor.
  for (int slot = 0; payable && payable->price > 0; ++slot) {
    // The slot is wrapped by the present price: a price of 3 gives 0, 1, 2 and then 0 again. If
    // the price drops from 4 to 2 before slot 3, the finger goes to slot 1.
    slot %= payable->price;
    _tweenerMove =
        Tween::Move(glyph->object(), payable->FloatingCoinPosition(slot) - FingerGlyphOffset, FingerMoveSeconds);
    // The tap waits until the finger has arrived, and the payable may be gone by then.
    co_yield Wait::For().Seconds(FingerMoveSeconds);
    if (!payable) break;
    _glyphAnimator->SetTrigger(AnimatorParam::Reset);
    co_yield Wait::For().Seconds(FingerTapSeconds);
  }
  // With no coin left to point at, the finger fades away where it is.
  FadeGlyph(0.f, SwapSeconds);
}
