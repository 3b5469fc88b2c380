/*
 * Signs a user in through the registered platform layer, greets them by name and keeps the menu's
 * user panel in step. Show_ waits for the layer's sign-in, then compares the layer's user with the
 * one greeted last to decide whether a greeting is due. Sign-ins that finish outside that routine
 * come in through CatchupToFastSignin. The layer is optional, so the methods that call it test for
 * it first. The fades are static routines built on one shared loop, and other screens can use them
 * without an Engagement instance.
 */
#include "platform/engagement.h"

#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/selectable.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "realm/holder.h"
#include "routine/routine.h"
#include "services/text/language.h"
#include "services/text/localized_text.h"
#include "ui/menu/menu.h"
#include "wildlife/guide/ghost_hint_data.h"

REFLECT(Engagement, Component) {
  FIELD(promptText);
  FIELD(softPromptText);
  FIELD(usernameText);
  FIELD(noUserPanel);
  FIELD(noUserPanelMessage);
  FIELD(betaWarningText);
  FIELD(glyph);
  FIELD(disconnGlyph);
  FIELD(_visible);
  METHOD(OnButtonWithoutUserYes);
  METHOD(OnButtonWithoutUserNo);
}

namespace {

constexpr float FadeSeconds = 0.3f;
constexpr float GreetingSeconds = 3.f;
constexpr int MaxUsernameUnits = 16;

// The accented range runs from U+00C0 to U+00FE and has the signs × and ÷ in its midst, hence
// their exclusion. The letter ÿ, at U+00FF, lies just outside and counts as missing.
bool IsInFonts(char32_t letter) {
  const auto within = [letter](char32_t first, char32_t last) { return letter >= first && letter <= last; };
  const bool isAccented = within(U'À', U'þ') && letter != U'×' && letter != U'÷';
  return within(U'a', U'z') || within(U'A', U'Z') || within(U'0', U'9') || isAccented ||
         std::u32string_view(U" @!()+,-.:;?").find(letter) != std::u32string_view::npos;
}

// Runs on real time, so a change of game speed does not stretch it. Fading from 0 to 1 in 0.3 s
// with frames of 0.2 s sets 0, then about 0.67, then 1. A duration of 0 skips the loop, and with
// it the division, and goes straight to the end value.
template <class SetAlpha>
Routine::Steps Fade(float endAlpha, float startAlpha, float duration, SetAlpha setAlpha) {
  for (float elapsed = 0.f; elapsed < duration; elapsed += Time::realDeltaTime()) {
    setAlpha(Mathf::Lerp(startAlpha, endAlpha, elapsed / duration));
    co_yield Wait::ForUpdate;
  }
  // The loop stops without having set the end value, so it is set here exactly; FadePanel's
  // finished state relies on that.
  setAlpha(endAlpha);
}

/// These fades have no owner, so what they fade may go first.
template <class Tinted>
Routine::Steps FadeTint(Ref<Tinted> target, float endAlpha, float startAlpha, float duration) {
  // This is no coroutine itself but returns Fade's steps. Fade takes the lambda by value, which
  // keeps it and its copy of target alive between frames.
  return Fade(endAlpha, startAlpha, duration, [target](float alpha) {
    if (target) target->setAlpha(alpha);
  });
}

}  // namespace

std::string Engagement::TrimUsername(std::string_view name) {
  // Lengths count UTF-16 code units, as the platforms do.
  std::u32string units;
  // A letter above U+FFFF takes two units and is never in the fonts, so it turns into two ¬ signs:
  // "Ann😀" becomes "Ann¬¬". Each element is then a whole character, and the cut below cannot split
  // one.
  for (const char32_t letter : Utf8::Decode(name))
    units.append(letter > 0xFFFF ? 2 : 1, IsInFonts(letter) ? letter : U'¬');
  // The dots come on top of the limit: 16 units stay as they are, while 17 become the first 16
  // plus "...".
  return Utf8::Encode(std::ssize(units) > MaxUsernameUnits ? units.substr(0, MaxUsernameUnits) + U"..." : units);
}

void Engagement::OnCreate() {
  SingletonComponent::OnCreate();
  Holder::InitializePixelFonts();
  _animator = GetComponent<Animator>();
  _canvas = GetComponent<Canvas>();
  _canvas->setEnabled(false);
  noUserPanel->object()->SetActive(false);
  for (const Ref<Graphic>& part : std::initializer_list<Ref<Graphic>>{
           promptText->textComponent(), softPromptText->textComponent(), usernameText, glyph, disconnGlyph}) {
    part->setAlpha(0.f);
  }
  // The subscription only tells of later changes, so the glyph is set once by hand.
  UpdateGlyph();
  Language::OnLanguageChanged.Subscribe(this, &Engagement::UpdateGlyph);
}

void Engagement::OnDisable() {
  // Only the registered instance clears the pointer; disabling a duplicate must not unregister the
  // live one.
  if (_instance == this) _instance = nullptr;
  Language::OnLanguageChanged.UnsubscribeAll(this);
}

void Engagement::OnUpdate() {
  if (_visible) promptText->textComponent()->OwnMaterial()->SetVector("_FontParams", {0.f, 0.f, Time::realTime(), 0.f});
}

void Engagement::UpdateGlyph() {
  if (const Ref<Animator> animator = glyph->GetComponent<Animator>()) {
    // The animator receives plain integers, so renumbering either enum changes what it is told to
    // show.
    animator->SetInteger("ControlScheme", static_cast<int>(Language::controlScheme()));
    animator->SetInteger("Action", static_cast<int>(GlyphAction::Pay));
  }
}

ISkein<Engagement::ButtonPress> Engagement::Show() {
  // Created once and kept, so the button handlers set their argument on the same routine that
  // callers of Show hold.
  if (!show) show = Skein::Create<&Engagement::Show_>(this);
  return show;
}

ISkein<Engagement::ButtonPress> Engagement::ShowSoft() {
  if (!showSoft) showSoft = Skein::Create<&Engagement::ShowSoft_>();
  return showSoft;
}

ROUTINE(Engagement::Show_).Waits(1).Slots("buttonPress");
Routine::Steps Engagement::Show_(ButtonPress) {
  if (!profilePlatform) co_return;
  if (!IsUserSignedIn()) {
    // The layer's routine may end with nobody signed in, as Android's does right after sending its
    // request. That is why the user is tested again below.
    co_yield profilePlatform->InitiateSignIn()->Call();
    Log::Error(this, "Sign in Complete. IsUserSignedIn(): {0} _currentGameUserID: {1} GetUserID(): {2}",
               IsUserSignedIn(), _currentGameUserID, profilePlatform->GetUserID());
    RefreshUserPanel();
  }
  // Taken over even if nobody signed in, so that UserIndexUpToDate holds again from here on.
  userIndex = profilePlatform->userIndex();
  // A user is greeted only when they differ from the last one greeted: after "Ann", a second Show
  // for "Ann" ends here, while "Bob" gets a greeting.
  if (!IsUserSignedIn() || profilePlatform->GetUserID() == _currentGameUserID) co_return;

  HideEngagementText();
  _currentGameUserID = profilePlatform->GetUserID();
  usernameText->text = TrimUsername(GetUsername());
  FadeInText(usernameText, FadeSeconds);
  // The fade runs in a routine of its own, so its 0.3 s count towards these three seconds.
  co_yield Wait::For().RealSeconds(GreetingSeconds);
}

ROUTINE(Engagement::ShowSoft_).Slots("buttonpress");
Routine::Steps Engagement::ShowSoft_(ButtonPress) { co_return; }

void Engagement::RefreshUserPanel() const {
  // A phone's services may sign in before the menu exists, or while it is being replaced.
  const Ref<Menu> menu = Menu::Inst();
  if (profilePlatform && menu) menu->ShowUserPanel(*profilePlatform, TrimUsername(profilePlatform->GetUsername()));
}

void Engagement::InvalidateCurrentUser() {
  if (!profilePlatform) return;
  // The layer signs out first, so that the panel is drawn from its new state.
  profilePlatform->InvalidateCurrentUser();
  RefreshUserPanel();
}

void Engagement::CatchupToFastSignin(int userIndex) {
  if (!profilePlatform) return;
  // From here UserIndexUpToDate accepts the new user, provided the index passed in is the layer's
  // current one.
  this->userIndex = userIndex;
  RefreshUserPanel();
  if (const Ref<Menu> menu = Menu::Inst()) menu->UpdateMenuStatus();
}

void Engagement::ShowLeaderboards() {
  if (profilePlatform) profilePlatform->ShowLeaderboards();
}

void Engagement::ShowAchievements() {
  if (profilePlatform) profilePlatform->ShowAchievements();
}

void Engagement::OnButtonWithoutUserYes() { Show()->SetArg0(ButtonPress::WithoutSignInYes); }
void Engagement::OnButtonWithoutUserNo() { Show()->SetArg0(ButtonPress::WithoutSignInNo); }

void Engagement::HideEngagementText() {
  FadeOutSprite(glyph, FadeSeconds);
  FadeOutText(promptText->textComponent(), FadeSeconds);
}

void Engagement::FadeInText(Ref<Graphic> text, float duration) {
  // Each fade gets a new routine instead of a kept one, so several parts can fade at the same
  // time.
  Skein::Create<&Engagement::FadeText>()->Start(text, 1.f, 0.f, duration);
}

void Engagement::FadeOutText(Ref<Graphic> text, float duration) {
  // Starting from the present alpha avoids a jump when the text is only partly visible.
  Skein::Create<&Engagement::FadeText>()->Start(text, 0.f, text->alpha(), duration);
}

void Engagement::FadeInSprite(Ref<Graphic> sprite, float duration) {
  Skein::Create<&Engagement::FadeImage>()->Start(sprite, 1.f, 0.f, duration);
}

void Engagement::FadeOutSprite(Ref<Graphic> sprite, float duration) {
  Skein::Create<&Engagement::FadeImage>()->Start(sprite, 0.f, sprite->alpha(), duration);
}

void Engagement::FadeInSprite(Ref<SpriteRenderer> sprite, float duration) {
  Skein::Create<&Engagement::FadeSprite>()->Start(sprite, 1.f, 0.f, duration);
}

void Engagement::FadeOutSprite(Ref<SpriteRenderer> sprite, float duration) {
  Skein::Create<&Engagement::FadeSprite>()->Start(sprite, 0.f, sprite->alpha(), duration);
}

ROUTINE(Engagement::FadeText).Slots("text", "endAlpha", "startAlpha", "duration");
Routine::Steps Engagement::FadeText(Ref<Graphic> text, float endAlpha, float startAlpha, float duration) {
  return FadeTint(text, endAlpha, startAlpha, duration);
}

ROUTINE(Engagement::FadeImage)
    .Named("Engagement.FadeSprite")
    .Waits(1)
    .Slots("sprite", "endAlpha", "startAlpha", "duration");
Routine::Steps Engagement::FadeImage(Ref<Graphic> sprite, float endAlpha, float startAlpha, float duration) {
  return FadeTint(sprite, endAlpha, startAlpha, duration);
}

ROUTINE(Engagement::FadeSprite).Waits(1).Slots("sprite", "endAlpha", "startAlpha", "duration");
Routine::Steps Engagement::FadeSprite(Ref<SpriteRenderer> sprite, float endAlpha, float startAlpha, float duration) {
  return FadeTint(sprite, endAlpha, startAlpha, duration);
}

ROUTINE(Engagement::FadePanel).Waits(1).Slots("panel", "targetAlpha", "duration");
Routine::Steps Engagement::FadePanel(Ref<CanvasGroup> panel, float targetAlpha, float duration) {
  co_yield Fade(targetAlpha, panel->alpha, duration, [panel](float alpha) { panel->alpha = alpha; });
  // Only the exact targets 0 and 1 have an effect beyond the alpha; a fade to 0.5 does neither.
  // Fading back in does not undo the two settings here, so the caller has to activate the panel
  // and make it interactable.
  if (targetAlpha == 0.f) {
    panel->object()->SetActive(false);
    panel->interactable = false;
  } else if (const Ref<Selectable> first = panel->GetComponentInChildren<Selectable>(); first && targetAlpha == 1.f) {
    first->Select();
  }
}
