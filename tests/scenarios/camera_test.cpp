#include <optional>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "monarch/player.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/rendering.h"
#include "presentation/camera/screen_manager.h"
#include "realm/dominion.h"
#include "saves/prefs_save_data.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "ui/ingame/interface_camera.h"
#include "ui/menu/menu.h"
#include "units/wallet/coin_bag.h"

namespace {

struct ScreenCase {
  int width, height;
  int zoom;
  float unitsAcross, unitsHigh;
  int bufferWidth, bufferHeight;
};

// Each screen shows a whole number of screen pixels to the art pixel, and the water's buffer is at most 216 art pixels
// high.
TEST(Camera, EachScreenGetsAWholeZoomAndAViewOfTheIsland) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const ScreenManager& screen = *game->managers()->screen;
  const MainCamera& view = *CameraMarshaller::Inst()->GetCamera(0);
  // The interface texture is the view's size and is laid over the whole screen: the first monarch's bag, shown, hangs a
  // unit inside its top right corner as the screen shows it. So from the start, and after each change of screen.
  const InterfaceCamera& overlay = *CameraMarshaller::Inst()->GetInterfaceCam();
  const auto expectTheInterfaceToFit = [&] {
    ASSERT_TRUE(view.ReflectionRendTexture());
    ASSERT_TRUE(overlay.interfaceTarget) << "no interface texture";
    EXPECT_EQ(overlay.interfaceTarget->width(), view.ReflectionRendTexture()->width());
    EXPECT_EQ(overlay.interfaceTarget->height(), view.ReflectionRendTexture()->height());
    const float high = overlay.interfaceCam->orthographicSize;
    const float across = high * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    EXPECT_NEAR(overlay.p1CoinBag->x(), overlay.x() + across - 1.f, 1e-3f);
    EXPECT_NEAR(overlay.p1CoinBag->y(), overlay.y() + high - 1.f, 1e-3f);
  };
  overlay.p1CoinBag->StartShow();
  expectTheInterfaceToFit();
  EXPECT_TRUE(Shader::IsKeywordEnabled("CUSTOM_TEXEL_OFFSET_ON")) << "The shaders are told that the views are sized";
  // The screen's material holds both views' pictures: the first as its main texture, the second beside it.
  const auto expectTheScreenToHoldTheViews = [&] {
    ASSERT_TRUE(view.screenMaterial) << "the cameras know the screen's material";
    EXPECT_EQ(view.screenMaterial->GetTexture(Material::MainTex), view.screenTexture());
    EXPECT_EQ(view.screenMaterial->GetTexture("_SecondaryTex"),
              CameraMarshaller::Inst()->GetCamera(1)->screenTexture());
  };
  expectTheScreenToHoldTheViews();

  for (const ScreenCase& expected :
       {ScreenCase{1920, 1080, 5, 12.f, 6.75f, 384, 216}, ScreenCase{1280, 720, 3, 13.333333f, 7.5f, 426, 216},
        ScreenCase{2560, 1440, 6, 13.333333f, 7.5f, 426, 216}, ScreenCase{3840, 2160, 9, 13.333333f, 7.5f, 426, 216}}) {
    SCOPED_TRACE(Format("{0}x{1}", expected.width, expected.height));
    Screen::SetResolution(expected.width, expected.height, false);
    game->Run(0.5f);
    EXPECT_EQ(screen.Zoom(), expected.zoom);
    EXPECT_NEAR(screen.horizontalUnitsShown, expected.unitsAcross, 1e-4f);
    EXPECT_NEAR(screen.verticalUnitsShown, expected.unitsHigh, 1e-4f);
    EXPECT_NEAR(view.camera()->orthographicSize * 2.f, expected.unitsHigh, 1e-4f);
    ASSERT_TRUE(view.ReflectionRendTexture());
    EXPECT_EQ(view.ReflectionRendTexture()->width(), expected.bufferWidth);
    EXPECT_EQ(view.ReflectionRendTexture()->height(), expected.bufferHeight);
    expectTheInterfaceToFit();
    expectTheScreenToHoldTheViews();
    // The shore in the water, and the coin bag in its corner, at the two common screens.
    if (expected.width <= 1920) game->Show(Format("screen-{0}x{1}", expected.width, expected.height));
  }
  EXPECT_EQ(screen.MaxZoom(), 10) << "3840x2160 may zoom in once more";
  Screen::SetResolution(1280, 720, false);
  game->Run(0.5f);
  ROAD_ENDS(road);
}

// The camera follows the monarch in steps of an art pixel, and stops half a view short of the island's camera limits.
TEST(Camera, FollowsInStepsOfAnArtPixelAndStopsShortOfTheLimits) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  Screen::SetResolution(1920, 1080, false);
  game->Run(0.5f);
  const MainCamera& view = *CameraMarshaller::Inst()->GetCamera(0);
  const Dominion& realm = *game->managers()->dominion;
  ASSERT_TRUE(realm.cameraMinX && realm.cameraMaxX);

  const float startX = view.x();
  bool onTheGrid = true;
  for (int frame = 0; frame < 300; ++frame) {
    game->Steer(1, true);
    game->Frame();
    onTheGrid &= view.x() * 32.f == std::round(view.x() * 32.f);
  }
  game->ReleaseKeys();
  EXPECT_GT(view.x(), startX + 2.f) << "It follows the monarch";
  EXPECT_TRUE(onTheGrid) << "always on a whole art pixel";

  for (const auto [limit, inward] : {std::pair{realm.cameraMinX->x(), 6.f}, {realm.cameraMaxX->x(), -6.f}}) {
    game->Teleport(limit);
    game->Run(8.f);
    EXPECT_FLOAT_EQ(view.x(), limit + inward) << "It stops 6 units inside the limit";
  }

  // Far out, a single target is passed over as flung off the island; two are followed at their mean wherever they are.
  MainCamera& camera = *CameraMarshaller::Inst()->GetCamera(0);
  const Ref<SceneObject> near = SceneObject::Create("Near"), far = SceneObject::Create("Far");
  near->setPosition({3100.f, 0.f, 0.f});
  far->setPosition({3300.f, 0.f, 0.f});
  camera.SetTarget(far, true);
  game->Frame();
  EXPECT_NE(camera.TargetX(), 3300.f) << "one target beyond 3000";
  camera.SetTarget(near, true);
  camera.SetTarget(far, true, true, false);
  game->Frame();
  EXPECT_FLOAT_EQ(camera.TargetX(), 3200.f) << "two targets";
  camera.SetTarget(realm.playerOne->object(), true);
  Screen::SetResolution(1280, 720, false);
  ROAD_ENDS(road);
}

// Local co-op splits the screen, each half following its own monarch; the orientation turns at once and is kept in the
// settings that start-up reads. Splitting with the curtain takes a quarter second each way; merging needs none.
TEST(Camera, LocalCoopSplitsTheViewAndMergesItAgain) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  ICameraMarshaller& cameras = *CameraMarshaller::Inst();
  const Dominion& realm = *game->managers()->dominion;

  Menu::Inst()->HandleCoopToggle(true);
  game->Run(0.1f);
  ASSERT_TRUE(cameras.camerasCurrentlySplit());
  const Ref<MainCamera> second = cameras.GetCamera(1);
  ASSERT_TRUE(second->isActiveAndEnabled());
  EXPECT_TRUE(second->IsTarget(realm.playerTwo->object())) << "The second half follows the second monarch";
  EXPECT_TRUE(cameras.GetCamera(0)->IsTarget(realm.playerOne->object()));
  EXPECT_EQ(Shader::GetGlobalInt("_DrawSecond"), 1);
  game->Show("coop-split");

  const int horizontal = Shader::GetGlobalInt("_HorizontalSplit");
  ASSERT_EQ(horizontal, 1) << "One view above the other at first";
  const InterfaceCamera& overlay = *cameras.GetInterfaceCam();
  EXPECT_GT(overlay.p1CoinBag->y(), overlay.y()) << "The first monarch's bag by the upper view";
  EXPECT_LT(overlay.p2CoinBag->y(), overlay.y()) << "and the second's by the lower";
  cameras.ToggleSplitOrientation();
  EXPECT_EQ(Rendering::Inst()->blitMaterial->GetInt("_HorizontalSplit"), 0) << "It turns at once on the screen";
  EXPECT_EQ(Shader::GetGlobalInt("_HorizontalSplit"), 1) << "while the global value waits for the next start";
  EXPECT_FALSE(cameras.IsSplitOrientationHorizontal()) << "and the options say so";
  EXPECT_EQ(PrefsSaveData::loaded()->GetInt(CameraMarshaller::SplitOrientation, -1), 0)
      << "and is kept for the next start";
  EXPECT_LT(overlay.p1CoinBag->x(), overlay.x()) << "Side by side, the first monarch's bag is in the left half";
  EXPECT_GT(overlay.p2CoinBag->x(), overlay.x()) << "and the second's in the right";
  EXPECT_GT(overlay.p1CoinBag->y(), overlay.y());
  EXPECT_GT(overlay.p2CoinBag->y(), overlay.y()) << "both at the top";
  game->Run(0.1f);
  game->Show("coop-split-turned");
  cameras.ToggleSplitOrientation();
  EXPECT_TRUE(cameras.IsSplitOrientationHorizontal());
  EXPECT_LT(overlay.p2CoinBag->y(), overlay.y()) << "Turned back, the second bag returns to the lower view";

  Menu::Inst()->HandleCoopToggle(false);
  game->Run(GameDriver::frameSeconds * 2.f);
  EXPECT_FALSE(cameras.camerasCurrentlySplit()) << "Merging needs no curtain";

  Menu::Inst()->HandleCoopToggle(true);
  game->Run(0.1f);
  cameras.StartMergeCameras();
  game->Run(0.1f);
  cameras.StartSplitCameras(false);
  game->Run(0.2f);
  EXPECT_FALSE(cameras.camerasCurrentlySplit()) << "Behind a curtain that takes 0.25 s to close";
  game->Run(0.1f);
  EXPECT_TRUE(cameras.camerasCurrentlySplit());
  Menu::Inst()->HandleCoopToggle(false);
  game->Run(0.5f);
  ROAD_ENDS(road);
}

// In a split screen each half keeps what it shows, whichever camera moved last: an object in the second half stays
// while the first monarch rides away from it.
TEST(Camera, WhatOneHalfShowsStaysWhileTheOtherHalfMoves) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  ICameraMarshaller& cameras = *CameraMarshaller::Inst();
  Menu::Inst()->HandleCoopToggle(true);
  game->Run(1.f);
  ASSERT_TRUE(cameras.camerasCurrentlySplit());
  const Ref<MainCamera> second = cameras.GetCamera(1);
  const Ref<SceneObject> marker =
      Spawn(Format("{{name: Marker, position: [{0}, {1}, 0], components: {{DisableOutsideViewport: {{}}}}}}",
                   second->x(), second->y()));
  game->Run(0.2f);
  ASSERT_TRUE(marker->activeSelf());

  ASSERT_TRUE(game->RideTo(game->monarch()->x() + 25.f));
  game->Run(0.5f);
  EXPECT_FALSE(cameras.GetCamera(0)->GetWorldBounds().Contains(marker->position())) << "out of the first half";
  EXPECT_TRUE(marker->activeSelf()) << "but still in the second";
  Menu::Inst()->HandleCoopToggle(false);
  game->Run(0.5f);
  ROAD_ENDS(road);
}

}  // namespace
