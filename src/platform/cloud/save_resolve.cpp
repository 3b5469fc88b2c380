/*
 * Lets the player settle a clash between saves through two routines that share ShowUntilAnswered
 * for the showing and waiting. A button handler writes its answer into the waiting routine's first
 * argument and then triggers it; the routine wakes, hides its screen and returns that argument as
 * its result. Initialization creates both routines, so it has to run before a screen is asked for
 * or a button is pressed.
 */
#include "platform/cloud/save_resolve.h"

#include "common/units/require.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "routine/routine.h"
#include "services/text/language.h"
#include "ui/menu/menu.h"

REFLECT(SaveResolve, Component) {
  FIELD(SaveResolveScreen);
  FIELD(VersionResolveScreen);
  FIELD(LastModifiedCloudText);
  FIELD(LastModifiedLocalText);
  FIELD(CloudSaves);
  FIELD(LocalSaves);
  FIELD(SaveFirstFocusElement);
  FIELD(VersionFirstFocusElement);
  FIELD(ExitButton);
  METHOD(OnDownloadClick);
  METHOD(OnUploadClick);
  METHOD(OnVersionUploadClick);
  METHOD(OnLogoutClick);
  METHOD(OnQuitClick);
}

namespace {

std::string InCapitals(const std::string& key) { return Utf8::ToUpper(Language::Get(key)); }

/// In the device's own date and time form.
std::string DescribeSide(DateTime modified, bool isNewer) {
  return Calendar::PrintInDeviceLocale(modified, "%x %X") + " - " +
         InCapitals(isNewer ? SaveResolve::NEWER : SaveResolve::OLDER);
}

}  // namespace

void SaveResolve::Initialization() {
  Init = this;
  eventSystem = Require::UniqueSceneObjectWithTag("EventSystem")->GetComponent<EventSystem>();
  // A repeated call keeps the routines and the object's active state, so a screen that is waiting
  // for its answer is not lost.
  if (showSaveResolveScreen) return;
  showSaveResolveScreen = Skein::Create<&SaveResolve::ShowSaveResolveScreen_>(this);
  showVersionResolveScreen = Skein::Create<&SaveResolve::ShowVersionResolveScreen_>(this);
  object()->SetActive(false);
}

ROUTINE(SaveResolve::ShowSaveResolveScreen_).Slots("buttonPress", "cloudSaveTime", "localSaveTime", "result");
// buttonPress is a reference because AnswerConflict replaces its value while the routine is
// suspended; a copy would still hold the None it started with.
Routine::Steps SaveResolve::ShowSaveResolveScreen_(CloudResolveResult& buttonPress, DateTime cloudSaveTime,
                                                   DateTime localSaveTime,
                                                   Routine::Return<CloudResolveResult>& result) {
  LastModifiedCloudText->text = LastModifiedLocalText->text = InCapitals(LAST_MODIFIED_TEXT);
  // The two tests are exact opposites, so one side is always the newer. On a tie, say both at
  // 10:00, the local side gets NEWER and the cloud side OLDER.
  CloudSaves->text = DescribeSide(cloudSaveTime, cloudSaveTime > localSaveTime);
  LocalSaves->text = DescribeSide(localSaveTime, cloudSaveTime <= localSaveTime);
  co_yield ShowUntilAnswered(SaveResolveScreen, SaveFirstFocusElement);
  result = buttonPress;
}

ROUTINE(SaveResolve::ShowVersionResolveScreen_).Slots("buttonPress", "result");
Routine::Steps SaveResolve::ShowVersionResolveScreen_(CloudResolveResult& buttonPress,
                                                      Routine::Return<CloudResolveResult>& result) {
  ExitButton->SetActive(Menu::Inst()->hasExitButton());
  co_yield ShowUntilAnswered(VersionResolveScreen, VersionFirstFocusElement);
  result = buttonPress;
}

Routine::Steps SaveResolve::ShowUntilAnswered(Ref<SceneObject> panel, Ref<SceneObject> focus) {
  // Setting both panels closes the other one should it still be open.
  SaveResolveScreen->SetActive(panel == SaveResolveScreen);
  VersionResolveScreen->SetActive(panel == VersionResolveScreen);
  object()->SetActive(true);
  eventSystem->SetSelected(focus);

  co_yield Wait::UntilTriggered;
  Menu::Inst()->PlayPressSound();
  object()->SetActive(false);
  panel->SetActive(false);
}

void SaveResolve::AnswerConflict(CloudResolveResult answer) {
  // The answer goes in before the trigger, since the woken routine returns whatever it finds
  // there.
  showSaveResolveScreen->SetArg0(answer);
  showSaveResolveScreen->Trigger();
}

void SaveResolve::AnswerVersion(CloudResolveResult answer) {
  showVersionResolveScreen->SetArg0(answer);
  showVersionResolveScreen->Trigger();
}
