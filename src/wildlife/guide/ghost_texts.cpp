// The two texts of a hint: the one at the hint's place, with its control glyph, and the call above the ghost.

#include "economy/payable.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "monarch/player.h"
#include "routine/routine.h"
#include "services/text/localized_text.h"
#include "wildlife/guide/ghost.h"
#include "wildlife/guide/ghost_hint_object_text.h"

ROUTINE(Ghost::ShowObjectText).Waits(1);
ROUTINE(Ghost::SetObjectPositionAndText)
    .Waits(1)
    .Defaults(nullptr, false, 0.f)
    .Slots("hintData", "isPlayerClose", "desiredX");
ROUTINE(Ghost::BeckonTextRoutine);
ROUTINE(Ghost::SetBeckonTextPosition).Waits(1).Defaults(nullptr, false).Slots("hintData", "isPlayerClose");
ROUTINE(Ghost::BeckonDirectionRoutine).Waits(1);

namespace {

constexpr float TextHeight = 1.5f;  // Above the ghost.
constexpr float MovedDistance = 0.1f;
constexpr float QuickFade = 0.1f;
constexpr float SlowFade = 0.5f;
constexpr float FadeInSeconds = 0.5f;
constexpr float PauseBetweenChecks = 0.1f;
constexpr float PayDistanceMargin = 0.5f;
constexpr float InsistAfter = 10.f;
constexpr float InsistEvery = 5.f;
constexpr int InsistTexts = 3;
constexpr float BeckonCloseFactor = 1.5f;
constexpr float WorldSpaceBeckonSeconds = 2.f;

float Lerp(float a, float b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
float Sign(float value) { return value >= 0.f ? 1.f : -1.f; }

using TextBehaviour = GhostHintData::HintTextBehaviour;
using Beckon = GhostHintData::BeckonBehaviour;

// A null hint answers false here and in IsChase, so callers may pass the current hint untested.
bool IsOnGhost(const Ref<GhostHintData>& hint) { return hint && hint->hintTextBehaviour == TextBehaviour::OnGhost; }
bool IsChase(const Ref<GhostHintData>& hint) {
  return hint && hint->movementBehaviour == GhostHintData::MovementBehaviour::Chase;
}

}  // namespace

// Alphas

float Ghost::hintTextAlpha() const {
  // Missing text reads as fully faded, the same as hidden text.
  return _objectHint && _objectHint->textMesh ? _objectHint->textMesh->color.a : 0.f;
}

void Ghost::SetHintTextAlpha(float alpha, bool tintGlyph) {
  if (!_objectHint || !_objectHint->textMesh) return;
  _objectHint->textMesh->color.a = alpha;
  // The whole colour is copied, not just the alpha, so the glyph takes the tint of the text as
  // well.
  if (tintGlyph && _objectHint->glyph) _objectHint->glyph->color = _objectHint->textMesh->color;
}

float Ghost::beckonAlpha() const { return beckonTextMesh ? beckonTextMesh->color.a : 0.f; }

void Ghost::SetBeckonAlpha(float alpha) {
  if (beckonTextMesh) beckonTextMesh->color.a = alpha;
}

// The hint text

bool Ghost::IsPlayerAtHint(const GhostHintData& hint) const {
  // For a payable the distance is measured from its pay point and reaches a little past its pay
  // distance. With the hint at 10, an offset of 1 and a pay distance of 1.5, the limit is 2 around
  // 11: a monarch at 12.5 is at the hint, one at 13 is not.
  if (!_currentPlayer) return false;
  const float playerX = _currentPlayer->x();
  const float hintX = CurrentHintPosition();
  if (const Ref<Payable> link = hint.PayableLink()) {
    return std::abs(playerX - (hintX + link->playerPayPointOffset.x)) < link->playerPayDistance + PayDistanceMargin;
  }
  return std::abs(hintX - playerX) < minPlayerDist;
}

// An empty key means that no text is to be shown.
std::string Ghost::HintTextKey(Ref<GhostHintData> hint, bool isPlayerClose) const {
  if (!hint) return {};
  if (isPlayerClose) return hint->PlayerPresentHintlocIdHint.locId;
  const float shown = Time::timeSinceSceneLoad() - _lastHintTime;
  if (IsChase(hint) && shown > InsistAfter) {
    // The key changes every 5 seconds and goes round three texts: 12 seconds give hintInsist2, 16
    // give hintInsist0 and 21 give hintInsist1.
    return Format("hintInsist{0}", static_cast<int>(std::floor(shown / InsistEvery)) % InsistTexts);
  }
  return hint->PlayerNotPresentHintlocIdHint.locId;
}

// True only if the text was moved here, which needs authority and a chase hint.
// SetObjectPositionAndText places the text itself when this returns false.
bool Ghost::FollowChase() {
  if (!HasAuthority() || !_objectHint || !IsChase(CurrentHintData())) return false;
  Vector3 at = _objectHint->position();
  at.x = CurrentHintPosition();
  _objectHint->setPosition(at);
  return true;
}

Routine::Steps Ghost::ShowObjectText() {
  while (true) {
    const Ref<GhostHintData> hint = CurrentHintData();
    if (!hint) {
      co_yield _setHintTextPosition->Start(nullptr, false, 0.f, {.resetIfStarted = true});
      // A new hint may have come during the fade, so the routine ends only if there is still none.
      if (!CurrentHintData()) co_return;
      continue;
    }
    const bool isClose = IsPlayerAtHint(*hint);
    const Wait placed = _setHintTextPosition->Start(hint, isClose, CurrentHintPosition(), {.resetIfStarted = true});
    // Text on the ghost is placed again each frame without waiting for its fade. Text at the hint
    // is checked again only when the fade is done and a short pause has passed.
    if (IsOnGhost(hint)) {
      co_yield Wait::ForUpdate;
    } else {
      co_yield placed;
      co_yield Wait::For().Seconds(PauseBetweenChecks);
    }
    if (!CurrentHintData()) co_return;
  }
}

Routine::Steps Ghost::SetObjectPositionAndText(Ref<GhostHintData> hintData, bool isPlayerClose, float desiredX) {
  if (!_objectHint || !_objectHint->textMesh || !_objectHint->locText) co_return;
  const Ref<GhostHintObjectText> text = _objectHint;
  Vector3 desired{desiredX, text->y(), text->z()};
  if (IsOnGhost(hintData)) desired = position() + Vector3(0.f, TextHeight, 0.f);

  const std::string key = HintTextKey(hintData, isPlayerClose);
  // The control is shown only when it is of use, with the monarch at the hint, or when the text
  // goes with the ghost.
  const GlyphAction action =
      hintData && (isPlayerClose || IsOnGhost(hintData)) ? hintData->glyphAction : GlyphAction::None;
  // Text on the ghost always counts as moved, so it never takes the early return below.
  const bool moved = std::abs(desired.x - text->x()) > MovedDistance || IsOnGhost(hintData);
  const bool keyChanged = text->locText->textID != key;
  // An alpha of 0 must go on even when place and key are the same, since hidden text keeps its old
  // key and still has to be faded in.
  if (!moved && !keyChanged && hintTextAlpha() != 0.f) {
    // The words stay, but the player they serve may have changed, and with them the keys.
    if (action != GlyphAction::None) SetGlyphAction(action);
    co_return;
  }

  const bool hasText = !key.empty();
  // New words replace old ones quickly; text that just goes away or changes its place fades
  // slowly.
  const float fadeOut = keyChanged && hasText ? QuickFade : SlowFade;
  if (IsOnGhost(CurrentHintData())) text->setPosition({desired.x, text->y(), text->z()});

  // Following the ghost is no reason to fade. Changed words, no words or a new place at the hint
  // are.
  if (keyChanged || !hasText || !hintData || (moved && !IsOnGhost(hintData))) {
    const float startAlpha = hintTextAlpha();
    // The time shrinks with the alpha: from 0.5, a slow fade takes 0.25 seconds. Text that is
    // already hidden gives 0 and skips the loop, which divides by this value.
    const float fade = fadeOut * startAlpha;
    if (fade > 0.f) {
      // Read before the loop, because tinting copies the text's alpha to the glyph and would make
      // a hidden glyph appear.
      const bool glyphShown = text->glyph && text->glyph->alpha() > 0.f;
      for (float left = fade; left > 0.f; left -= Time::deltaTime()) {
        SetHintTextAlpha(Lerp(0.f, startAlpha, left / fade), glyphShown);
        FollowChase();
        co_yield Wait::ForUpdate;
      }
      // The loop stops before it draws an alpha of 0, and the early return above compares with
      // exactly 0.
      SetHintTextAlpha(0.f, false);
      if (text->glyph) text->glyph->setAlpha(0.f);
      co_yield Wait::ForUpdate;
    }
  }
  if (!hasText) co_return;

  // The move to a new place comes after the fade, so the words do not jump in plain view. A chase
  // hint takes its present position instead of the one passed in.
  if (HasAuthority() && !FollowChase()) text->setPosition({desired.x, text->y(), text->z()});
  if (action != GlyphAction::None) SetGlyphAction(action);
  text->locText->SetKey(key, false);

  const float startAlpha = hintTextAlpha();
  // Visible text begins part of the way through: at an alpha of 0.4 it starts 0.2 seconds in and
  // has 0.3 left. At full alpha the loop is skipped, so text on the ghost does not blink each time
  // it is placed.
  for (float elapsed = startAlpha * FadeInSeconds; elapsed < FadeInSeconds; elapsed += Time::deltaTime()) {
    SetHintTextAlpha(Lerp(startAlpha, 1.f, elapsed / FadeInSeconds), action != GlyphAction::None);
    FollowChase();
    co_yield Wait::ForUpdate;
  }
  SetHintTextAlpha(1.f, action != GlyphAction::None);
}

// The call above the ghost

Routine::Steps Ghost::BeckonTextRoutine() {
  bool showing = false;
  while (true) {
    const Ref<GhostHintData> hint = CurrentHintData();
    if (!hint || hint->beckonBehaviour == Beckon::None) break;
    const Ref<Player> monarch = _currentPlayer;
    const float playerX = monarch ? monarch->x() : x();
    const float hintX = CurrentHintPosition();
    // The call counts the monarch as close from farther off than the hint text of a plain hint
    // does: with a minPlayerDist of 2, anything under 3.
    const bool isClose = std::abs(playerX - hintX) < minPlayerDist * BeckonCloseFactor;
    // Compares the side on which the hint lies with the way the monarch faces. At 4 with the hint
    // at 10, a monarch with a negative x scale looks away.
    const bool looksAway = !isClose && monarch && Sign(hintX - playerX) != Sign(monarch->localScale().x);
    if (looksAway || hint->beckonBehaviour == Beckon::LockedToGhost) {
      co_yield _setBeckonTextPosition->Start(hint, isClose, {.resetIfStarted = true});
      showing = true;
      // In world space the call shows for two seconds, fades, and then rests for hintInterval
      // before the monarch is checked again. A locked call stays up.
      if (hint->beckonBehaviour == Beckon::WorldSpace) {
        co_yield Wait::For().Seconds(WorldSpaceBeckonSeconds);
        co_yield _setBeckonTextPosition->Start(nullptr, isClose, {.resetIfStarted = true});
        co_yield Wait::For().Seconds(hintInterval);
        showing = false;
      }
    } else if (showing) {
      co_yield _setBeckonTextPosition->Start(nullptr, isClose, {.resetIfStarted = true});
      showing = false;
    }
    co_yield Wait::ForUpdate;
  }
  // The loop also ends when the hint goes or wants no call, and a call left up is faded here.
  if (showing) co_yield _setBeckonTextPosition->Start(nullptr, false, {.resetIfStarted = true});
}

// A null hint yields an empty key, which is how BeckonTextRoutine asks for the call to fade out.
Routine::Steps Ghost::SetBeckonTextPosition(Ref<GhostHintData> hintData, bool isPlayerClose) {
  if (!beckonText || !beckonTextMesh) co_return;
  const Vector3 desired = position() + Vector3(0.f, TextHeight, 0.f);
  const std::string key = hintData ? hintData->PlayerBeckonHintlocIdHint.locId : std::string();
  const bool locked = hintData && hintData->beckonBehaviour == Beckon::LockedToGhost;
  // A locked call gives way to the hint's own text once the monarch is close, unless the hint has
  // no such text.
  const bool hide = isPlayerClose && locked && hintData->hintTextBehaviour != TextBehaviour::None;
  const bool moved = std::abs(desired.x - beckonText->x()) > MovedDistance;
  const bool keyChanged = beckonText->textID != key;
  if (!keyChanged && !moved && !locked && beckonAlpha() != 0.f) co_return;

  const bool hasText = !key.empty();
  const float fadeOut = (keyChanged && hasText) || hide ? QuickFade : SlowFade;
  // A locked call moves with the ghost and need not fade for that; a world space call fades before
  // it is placed elsewhere.
  if (keyChanged || !hasText || hide || (moved && !locked)) {
    const float startAlpha = beckonAlpha();
    const float fade = fadeOut * startAlpha;
    if (fade > 0.f) {
      for (float left = fade; left > 0.f; left -= Time::deltaTime()) {
        SetBeckonAlpha(Lerp(0.f, startAlpha, left / fade));
        co_yield Wait::ForUpdate;
      }
      SetBeckonAlpha(0.f);
      co_yield Wait::ForUpdate;
    }
  }
  if (!hasText || hide) co_return;

  if (HasAuthority()) beckonText->setPosition(desired);
  beckonText->SetKey(key, false);
  const float startAlpha = beckonAlpha();
  // Unlike the hint text, this takes the full half second even at full alpha. BeckonTextRoutine
  // waits for it, so a locked call is placed at most about twice a second.
  for (float elapsed = 0.f; elapsed < FadeInSeconds; elapsed += Time::deltaTime()) {
    SetBeckonAlpha(Lerp(startAlpha, 1.f, elapsed / FadeInSeconds));
    co_yield Wait::ForUpdate;
  }
  SetBeckonAlpha(1.f);
}

Routine::Steps Ghost::BeckonDirectionRoutine() {
  // The copy waits for the late update so that it sees the way the ghost was turned in this
  // frame's update.
  co_yield Wait::ForLateUpdate;
  while (CurrentHintData()) {
    if (beckonText) {
      const Vector3 scale = beckonText->localScale();
      // Only the x scale is taken from the ghost here; the text keeps its own y and z.
      beckonText->setLocalScale({localScale().x, scale.y, scale.z});
    }
    co_yield Wait::ForLateUpdate;
  }
}
