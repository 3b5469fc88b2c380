#pragma once

#include "debug/debug_component.h"

/// Shows and changes how islands decay, tries a decay out, and pages through the report of the latest one.
class DebugDecayPanel : public DebugComponent {
  REFLECTED

 public:
  /// Leaves the scroll position where it is.
  void SetDecayLog(const std::string& log);
  void RefreshIfShown();
  void UpdateQuickDecayButton();

 private:
  void UpdateDecayPanel();
  void UpdateDecayLog();
  void ScrollLog(int lines);
  void OnButtonDecayShowLog();
  void OnButtonDecayLossPenaltyChange(int amount);
  void OnButtonDecayLoseGameNow();
  void OnButtonDecayQuickDaysAdjust(int amount);

  Ref<SceneObject> decayPanel;
  Ref<SceneObject> decayCampaignOverrides;
  /// These two make room for the log.
  Ref<SceneObject> decayColumn2;
  Ref<SceneObject> decayColumns3To7;
  /// For an editor, which could write the asset back to its file.
  Ref<SceneObject> decayOverwriteOriginals;
  Ref<Text> decayEnabled;
  Ref<Text> decayLossPenalty;
  /// By land.
  std::array<Ref<Text>, 5> decayLandReductions;
  Ref<Text> decayLogText;

  std::vector<std::string> decayLog;
  int decayLogScroll = 0;
  int decayQuickDays = 0;
};
