/*
 * Fades four graphics in together, holds them and fades them out, with the main panel's object
 * active only for that time. With the default durations this takes about 2.1 s.
 */
#include "ui/slots/save_warning_screen.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "routine/routine.h"

REFLECT(SaveWarningScreen, Component) {
  FIELD(mainPanel);
  FIELD(saveIcon);
  FIELD(savingText);
  FIELD(warningText);
  FIELD(fadeDuration);
  FIELD(warningMessageDuration);
}

ROUTINE(SaveWarningScreen::ShowWarningScreen_);

void SaveWarningScreen::OnCreate() {
  SingletonComponent::OnCreate();
  showWarningScreen = Skein::Create<&SaveWarningScreen::ShowWarningScreen_>(this);
}

void SaveWarningScreen::SetPanelAlphas(float alpha) {
  for (const Ref<Graphic>& part : std::array<Ref<Graphic>, 4>{mainPanel, saveIcon, savingText, warningText})
    part->setAlpha(alpha);
}

Routine::Steps SaveWarningScreen::ShowWarningScreen_() {
  mainPanel->object()->SetActive(true);
  co_yield Fade(0.f, 1.f);
  co_yield Wait::For().RealSeconds(warningMessageDuration);
  co_yield Fade(1.f, 0.f);
  mainPanel->object()->SetActive(false);
}

Routine::Steps SaveWarningScreen::Fade(float from, float to) {
  // Steps of 0.1 s over 0.3 s give 0, 0.33 and 0.67 of the way. The line after the loop sets the
  // exact end, and a duration of 0 goes straight there without dividing.
  for (float elapsedTime = 0.f; elapsedTime < fadeDuration; elapsedTime += Time::deltaTime()) {
    SetPanelAlphas(Mathf::Lerp(from, to, elapsedTime / fadeDuration));
    co_yield Wait::ForUpdate;
  }
  SetPanelAlphas(to);
}
