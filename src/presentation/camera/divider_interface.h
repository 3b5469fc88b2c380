#pragma once

#include "saves/persistent.h"

class Image;
class Sprite;

struct DividerData {
  int upgradeTier = 0;
};

/// The bar between the halves of a split screen. It is rebuilt in stone and in iron along with the castle.
class DividerInterface : public Component, public Persistent::IBehaviour {
 public:
  static Ref<DividerInterface> Inst() { return _inst; }

  /// Only in local co-op.
  void ShowDivider();
  void HideDivider();
  void SetDividerRotation(bool horizontal);
  void ResizeDivider();
  void UpgradeDivider();

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override;

  Ref<Image> targetImageRef;
  std::vector<Ref<Sprite>> dividerSpriteAssets;  ///< By tier.
  Ref<Sprite> upgradeSpriteAsset;
  float DividerUpgradeTime = 3.f;
  bool DebugUpgradeNow = false;
  int currentUpgradeTier = 0;

 private:
  Task Upgrade();
  void ShowTier(int tier);

  static inline Ref<DividerInterface> _inst;
};
