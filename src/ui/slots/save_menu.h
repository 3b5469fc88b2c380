#pragma once

#include "engine/engine.h"

class Button;
class SaveDataPanel;

/// Lays out a card for each campaign slot whenever it is shown.
class SaveMenu : public Component {
 public:
  static constexpr int SlotCount = 3;

  Ref<SaveDataPanel> savePanelPrefab;
  Ref<Button> backButton;

  /// None for a slot that does not exist.
  Ref<SaveDataPanel> GetPanel(int num) const;

  void OnEnable() override;

  Ref<SaveDataPanel> slotOne;
  Ref<SaveDataPanel> slotTwo;
  Ref<SaveDataPanel> slotThree;

 private:
  std::array<Ref<SaveDataPanel>*, SlotCount> slots() { return {&slotOne, &slotTwo, &slotThree}; }
};
