#pragma once

#include "debug/debug_component.h"
#include "realm/technology_age.h"

class CampaignSaveData;
enum class RulerModel;

/// Saves and loads, fakes storage failures, and changes what the campaign has unlocked.
class DebugSavesPanel : public DebugComponent {
  REFLECTED

 public:
  /// On the host, the client follows.
  void SetTechAge(TechnologyAge age);

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void OnButtonSaves();
  void ReloadSavePanel();
  void SaveSlot(size_t slot);
  static void LoadSlot(size_t slot);
  void ToggleSavingEnabled();
  Task DisableSavingAgain();
  void UpdateSavesPanel();
  void UpdateFakeFailureButtons();
  static void UnlockRulerIfAvailable(RulerModel model, CampaignSaveData& csd);

  void OnButtonUnlockDiety(int deityInteger);
  void OnButtonUnlockAllDieties();
  void OnButtonUnlockRuler(int modelInteger);
  void OnButtonUnlockAllAshfieldsRulers();
  void OnButtonUnlockItem(int itemInt);
  void OnButtonUnlockAllItems();
  void OnButtonTriggerCursedCrown();
  void RecvDebugTech(int age);

  Ref<SceneObject> savesPanel;
  /// Holds nothing but the buttons that save and load.
  Ref<SceneObject> slotButtons;
  Ref<Text> completedSkullChallengeText;
  Ref<Text> completedPlagueChallengeText;
  Ref<Text> completedDireChallengeText;
};
