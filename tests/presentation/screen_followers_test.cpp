#include "common/scene/managers.h"
#include "engine/canvas/image.h"
#include "presentation/blend/horizontal_gradient.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/divider_interface.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/screen_manager.h"
#include "presentation/still_sky.h"
#include "units/little_world.h"

namespace {

// What sizes itself to the screen: a sky band by the width that camera 0 announces, the divider by the screen
// manager's render width.
struct Follower {
  std::string_view yaml;
  Ref<Component> (*follower)(const SceneObject& spawned);
  float (*scale)(const SceneObject& spawned);
  float wide, narrow;  ///< Its x scale on a 640 and on a 3840 pixel wide screen.
};

// A sky band and the split-screen divider follow the screen only while switched on; switched on again, they keep the
// size that they had.
TEST(ScreenFollowers, WhatIsSwitchedOffNoLongerFollowsTheScreen) {
  LittleWorld world;
  StillSky();
  // Asleep: only its render width is read here.
  const Ref<ScreenManager> screen =
      Spawn("{name: Screen, active: false, components: {ScreenManager: {}}}")->GetComponent<ScreenManager>();
  Managers::Inst()->screen = screen;
  const Ref<MainCamera> camera = CameraMarshaller::Inst()->GetCamera(0);
  const auto announce = [&](int width) {
    screen->renderWidth = width;
    camera->OnScreenRecalculated(width, 360);
  };
  for (const Follower& follower : {
           Follower{"{name: Sky, children: [{name: Band, components: {MeshRenderer: {}, HorizontalGradient: "
                    "{bottomColor: FillBottom}}}]}",
                    [](const SceneObject& sky) -> Ref<Component> {
                      return sky.children().front()->GetComponent<HorizontalGradient>();
                    },
                    [](const SceneObject& sky) { return sky.children().front()->localScale().x; }, 20.f, 120.f},
           Follower{
               "{name: Divider, components: {DividerInterface: {targetImageRef: ./Bar, dividerSpriteAssets: "
               "['Sprites/UI/SplitBar#wood']}}, children: [{name: Bar, components: {Image: {}}}]}",
               [](const SceneObject& divider) -> Ref<Component> { return divider.GetComponent<DividerInterface>(); },
               [](const SceneObject& divider) { return divider.children().front()->localScale().x; }, 1.f, 0.5f},
       }) {
    SCOPED_TRACE(follower.yaml);
    const Ref<SceneObject> spawned = Spawn(follower.yaml);
    announce(3840);
    EXPECT_FLOAT_EQ(follower.scale(*spawned), follower.narrow) << "Switched on, it follows";
    announce(640);
    ASSERT_FLOAT_EQ(follower.scale(*spawned), follower.wide);

    const Ref<Component> component = follower.follower(*spawned);
    component->setEnabled(false);
    announce(3840);
    component->setEnabled(true);
    announce(3840);
    EXPECT_FLOAT_EQ(follower.scale(*spawned), follower.wide) << "Switched off and on again, it keeps its size";
    Destroy(spawned);
    RunFrames(1);
  }
  Managers::Inst()->screen = nullptr;
  Destroy(screen->object());
}

// A divider restored from a save shows a tier that it has a picture for, however far the saved tier lies outside them.
TEST(ScreenFollowers, ARestoredDividerKeepsToTheTiersThatItHasPicturesFor) {
  LittleWorld world;
  const Ref<DividerInterface> divider =
      Spawn(
          "{name: Divider, components: {DividerInterface: {targetImageRef: ./Bar, dividerSpriteAssets: "
          "['Sprites/UI/SplitBar#wood', 'Sprites/UI/SplitBar#stone', 'Sprites/UI/SplitBar#iron']}}, children: "
          "[{name: Bar, components: {Image: {}}}]}")
          ->GetComponent<DividerInterface>();
  const Ref<Image> bar = divider->targetImageRef;
  for (const auto [saved, shown] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{7, 2}, std::pair{-3, 0}}) {
    SCOPED_TRACE(saved);
    divider->ApplyData(DividerData{saved});
    EXPECT_EQ(divider->currentUpgradeTier, shown);
    EXPECT_EQ(bar->sprite, divider->dividerSpriteAssets.at(shown));
    EXPECT_EQ(divider->RetrieveData().As<DividerData>().upgradeTier, shown) << "and saves it so";
  }
}

}  // namespace
