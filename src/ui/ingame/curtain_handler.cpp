/*
 * Shows, hides and fades the curtain, and passes its alpha on to the shaders at each update.
 * FadeIn and FadeOut leave the fade to the curtain's own effects, while CallCurtainFade runs a
 * routine that sets the alpha frame by frame and can be waited for. The modal calls skip fading
 * and switch the curtain and its text at once.
 */
#include "ui/ingame/curtain_handler.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/render/shader.h"
#include "presentation/sprites/sprite_image_fx.h"
#include "routine/routine.h"
#include "services/text/localized_text.h"

REFLECT(CurtainHandler, Component) {
  FIELD(curtain);
  FIELD(curtainText);
}

ROUTINE(CurtainHandler::CurtainFade).Waits(1).Slots("startAlpha", "endAlpha", "duration");

void CurtainHandler::OnCreate() {
  SingletonComponent::OnCreate();
  curtain->Renderer()->color = Color::black;
  curtainFade = Skein::Create<&CurtainHandler::CurtainFade>(this);
}

void CurtainHandler::OnUpdate() {
  static const PropertyId screenFade("_ScreenFade");
  // A curtain that is switched off keeps some alpha, so 0 is sent in its place.
  Shader::SetGlobalFloat(screenFade, CurtainIsActive() ? GetCurtainAlpha() : 0.f);
}

bool CurtainHandler::CurtainIsActive() const { return curtain->activeInHierarchy(); }

void CurtainHandler::SetCurtainActive(bool active) { curtain->object()->SetActive(active); }

void CurtainHandler::SetActiveAndLog(bool active, bool asError) {
  SetCurtainActive(active);
  // The state is read back from the object, so the log tells what it is now and not what was asked
  // for.
  const char* state = curtain->object()->activeSelf() ? "ACTIVE" : "INACTIVE";
  asError ? Log::Error("Set Curtain: {0}", state) : Log::Info("Set Curtain: {0}", state);
}

float CurtainHandler::GetCurtainAlpha() const { return curtain->alpha(); }

void CurtainHandler::SetCurtainAlpha(float alpha) { curtain->setAlpha(alpha); }

void CurtainHandler::FadeIn(float duration) {
  // A curtain that is away comes in from nothing: switching it off put back the alpha it was made with, the opaque one.
  const bool wasAway = !CurtainIsActive();
  // Whether it was away has to be asked before this line, which changes the answer. A curtain
  // already on view keeps its alpha and goes on to black from there.
  SetCurtainActive(true);
  if (wasAway) SetCurtainAlpha(0.f);
  curtain->FadeTo(duration, 1.f);
}

void CurtainHandler::FadeOut(float duration) {
  if (CurtainIsActive()) curtain->FadeOut(duration, BaseSpriteFX::EndAction::Deactivate);
}

void CurtainHandler::SetCurtainModal(const std::string& textID) {
  // Switching it off first ends a fade that would take the curtain away again.
  SetCurtainActive(false);
  SetActiveAndLog(true);
  SetCurtainAlpha(1.f);
  curtainText->SetKey(textID);
  Log::Info("Set Curtain Text: {0}", curtainText->textComponent()->text);
  curtainText->object()->SetActive(true);
}

void CurtainHandler::HideCurtainText() { curtainText->object()->SetActive(false); }

void CurtainHandler::HideCurtainModal() {
  SetActiveAndLog(false);
  // This comes after the switching off, which puts back the opaque alpha and would undo an earlier
  // 0.
  SetCurtainAlpha(0.f);
  HideCurtainText();
}

Wait CurtainHandler::CallCurtainFade(float startAlpha, float endAlpha, float duration) {
  return curtainFade->Call(startAlpha, endAlpha, duration);
}

Routine::Steps CurtainHandler::CurtainFade(float startAlpha, float endAlpha, float duration) {
  SetActiveAndLog(true, true);
  SetCurtainAlpha(startAlpha);
  // A duration of 0 skips the loop, and with it the division, and goes straight to `endAlpha`.
  for (float timer = 0.f; timer < duration;) {
    timer += Time::deltaTime();
    SetCurtainAlpha(Mathf::Lerp(startAlpha, endAlpha, timer / duration));
    co_yield Wait::ForUpdate;
  }
  // The last frame seldom ends exactly on `duration`, so the end value is set outright.
  SetCurtainAlpha(endAlpha);
  // A fade that ends above 0 leaves the curtain on.
  if (endAlpha <= 0.f) SetActiveAndLog(false, true);
}
