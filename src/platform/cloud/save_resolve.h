#pragma once

#include "engine/engine.h"
#include "engine/os/calendar.h"
#include "routine/handles.h"

class EventSystem;
class InputField;
class Text;

/// The two screens that ask the player how to settle a difference between the local and the cloud saves.
class SaveResolve : public Component {
 public:
  enum class CloudResolveResult { None, Cloud, Local, Logout, ExitGame };

  // Keys of the screens' texts
  static constexpr const char* LAST_MODIFIED_TEXT = "playfabCloudSavesLastModified";
  static constexpr const char* NEWER = "playfabNewer";
  static constexpr const char* OLDER = "playfabOlder";

  /// The instance that was initialised last.
  static inline Ref<SaveResolve> Init;
  void Initialization();

  /// Which side to keep. Takes None, then the times of the cloud and the local saves.
  ISkeinReturn<CloudResolveResult, DateTime, DateTime, CloudResolveResult> showSaveResolveScreen;
  /// What to do about cloud saves from a newer game.
  ISkeinReturn<CloudResolveResult, CloudResolveResult> showVersionResolveScreen;

  void OnDownloadClick() { AnswerConflict(CloudResolveResult::Cloud); }
  void OnUploadClick() { AnswerConflict(CloudResolveResult::Local); }
  void OnVersionUploadClick() { AnswerVersion(CloudResolveResult::Local); }
  void OnLogoutClick() { AnswerVersion(CloudResolveResult::Logout); }
  void OnQuitClick() { AnswerVersion(CloudResolveResult::ExitGame); }

  Ref<SceneObject> SaveResolveScreen;
  Ref<SceneObject> VersionResolveScreen;
  Ref<Text> LastModifiedCloudText;
  Ref<Text> LastModifiedLocalText;
  Ref<Text> CloudSaves;
  Ref<Text> LocalSaves;
  Ref<SceneObject> SaveFirstFocusElement;
  Ref<SceneObject> VersionFirstFocusElement;
  Ref<SceneObject> ExitButton;
  Ref<EventSystem> eventSystem;  ///< Its selection is where a pad's focus is.

 private:
  Routine::Steps ShowSaveResolveScreen_(CloudResolveResult& buttonPress, DateTime cloudSaveTime, DateTime localSaveTime,
                                        Routine::Return<CloudResolveResult>& result);
  Routine::Steps ShowVersionResolveScreen_(CloudResolveResult& buttonPress,
                                           Routine::Return<CloudResolveResult>& result);
  Routine::Steps ShowUntilAnswered(Ref<SceneObject> panel, Ref<SceneObject> focus);
  void AnswerConflict(CloudResolveResult answer);
  void AnswerVersion(CloudResolveResult answer);
};
