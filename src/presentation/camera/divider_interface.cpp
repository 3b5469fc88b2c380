/*
 * Shows, turns, scales and upgrades the bar between two split views. Hiding only sets the image's
 * alpha to 0, so sprite and tier survive it. The scale follows camera 0's OnScreenRecalculated
 * event, and the tier is what a save keeps.
 */
#include "presentation/camera/divider_interface.h"

#include "common/scene/managers.h"
#include "engine/canvas/image.h"
#include "engine/render/sprite.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/screen_manager.h"

REFLECT(DividerData) { FIELD(upgradeTier); }

REFLECT(DividerInterface, Component) {
  FIELD(targetImageRef);
  FIELD(dividerSpriteAssets);
  FIELD(upgradeSpriteAsset);
  FIELD(DividerUpgradeTime);
  FIELD(DebugUpgradeNow);
}

namespace {

constexpr float DesignWidth = 1920.f;
constexpr float SmallestScale = 0.5f;

}  // namespace

void DividerInterface::OnCreate() {
  _inst = this;
  ShowTier(0);
  HideDivider();
  SetDividerRotation(true);
  CameraMarshaller::Inst()->GetCamera(0)->OnScreenRecalculated.Subscribe(this, &DividerInterface::ResizeDivider);
}

void DividerInterface::OnDisable() {
  if (const Ref<MainCamera> view = CameraMarshaller::CameraIfAny(0))
    view->OnScreenRecalculated.Unsubscribe(this, &DividerInterface::ResizeDivider);
}

void DividerInterface::OnUpdate() {
  if (std::exchange(DebugUpgradeNow, false)) UpgradeDivider();
}

void DividerInterface::ShowDivider() {
  if (Managers::COOP_ENABLED) targetImageRef->color.a = 1.f;
}

void DividerInterface::HideDivider() { targetImageRef->color.a = 0.f; }

void DividerInterface::SetDividerRotation(bool horizontal) {
  targetImageRef->setLocalRotation(horizontal ? 0.f : 90.f);
}

void DividerInterface::ResizeDivider() {
  // A render width of 2560 gives 1920 / 2560 = 0.75. At 1920 or less the bar keeps full size, and
  // from 3840 up it stays at half.
  const float scale = Mathf::Clamp(DesignWidth / float(Managers::Inst()->screen->renderWidth), SmallestScale, 1.f);
  targetImageRef->setLocalScale({scale, scale, targetImageRef->localScale().z});
}

void DividerInterface::UpgradeDivider() { StartTask(Upgrade()); }

// The tier rises only after the wait, so data retrieved during the upgrade still holds the old
// one.
Task DividerInterface::Upgrade() {
  targetImageRef->sprite = upgradeSpriteAsset;
  co_yield Task::Seconds(DividerUpgradeTime);
  ShowTier(currentUpgradeTier + 1);
}

void DividerInterface::ShowTier(int tier) {
  // With three sprites a tier of 3 is held at 2, so upgrading past the last one shows it again.
  // The list needs at least one sprite.
  currentUpgradeTier = Mathf::Clamp(tier, 0, int(dividerSpriteAssets.size()) - 1);
  targetImageRef->sprite = dividerSpriteAssets.at(currentUpgradeTier);
}

SavedRecord DividerInterface::RetrieveData() { return DividerData{currentUpgradeTier}; }

void DividerInterface::ApplyData(const SavedRecord& record) { ShowTier(record.As<DividerData>().upgradeTier); }
