#include <optional>

#include "common/scene/managers.h"
#include "engine/render/light.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "net/byte_buffer.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/screen_manager.h"
#include "presentation/scenery/debris.h"
#include "presentation/scenery/title.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"

namespace {

int Fallen(const Title& title) {
  int fallen = 0;
  for (const Ref<Debris>& piece : title.GetComponentsInChildren<Debris>(true)) {
    fallen += piece->localPosition().y < piece->originalPosition.y - 0.25f;
  }
  return fallen;
}

// The title stands over the landing. A monarch within 10 units sets it shuddering; 5.5 s later its pieces begin to
// fall, and over 16 s they all come down.
TEST(Title, AMonarchNearbySetsItCrumblingAndItsPiecesFallOverSixteenSeconds) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Title> title = game->Nearest<Title>();
  ASSERT_TRUE(title) << "A new island has its title";
  ASSERT_TRUE(game->RideTo(title->x() - 4.f));
  title->Reset();
  game->Run(0.5f);
  game->Show("title");
  const int pieces = int(title->GetComponentsInChildren<Debris>(true).size());
  ASSERT_EQ(pieces, 10);
  EXPECT_EQ(Fallen(*title), 0);

  game->Run(1.f + 5.f);
  EXPECT_EQ(Fallen(*title), 0) << "It shudders for 5.5 s first";
  EXPECT_TRUE(game->RunUntil([&] { return Fallen(*title) > 0; }, 3.f)) << "and then begins to fall";
  game->Run(8.f);
  EXPECT_GT(Fallen(*title), 2);
  EXPECT_LT(Fallen(*title), pieces - 2) << "a piece at a time";
  game->Show("title-crumbling");
  game->Run(9.f);
  EXPECT_EQ(Fallen(*title), pieces);

  // The letters lie where they fell for 20 s, fade over one more, and are gone.
  game->Show("title-fallen");
  game->Run(25.f);
  int lying = 0;
  for (const Ref<Debris>& piece : title->GetComponentsInChildren<Debris>(true)) lying += piece->activeInHierarchy();
  EXPECT_EQ(lying, 0) << "The fallen letters fade from the grass";
  game->Show("title-gone");

  // A client who joins now is told that it has crumbled, and takes its own title away.
  ByteBuffer::PrepWriteBuffer();
  title->GetSerializationData();
  const Bytes caughtUp = ByteBuffer::Finalise();
  ByteBuffer::PrepReadBuffer(caughtUp);
  title->DeserializeFromData();
  game->Frame();
  EXPECT_FALSE(title) << "A client who joins later sees no title";
  ROAD_ENDS(road);
}

// Set up again while it crumbles, the title stands whole: what was falling stops falling, and a new crumble waits its
// 5.5 s again.
TEST(Title, StandsWholeAgainWhenResetWhileItCrumbles) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Title> title = game->Nearest<Title>();
  ASSERT_TRUE(title);
  ASSERT_TRUE(game->RideTo(title->x() - 4.f));
  ASSERT_TRUE(game->RunUntil([&] { return Fallen(*title) > 1; }, 20.f));
  title->Reset();
  game->Run(3.f);
  EXPECT_EQ(Fallen(*title), 0);
  ROAD_ENDS(road);
}

// The letters and lights of the title that show.
int Shown(const Title& title) {
  int shown = 0;
  for (const Ref<SpriteRenderer>& letter : title.GetComponentsInChildren<SpriteRenderer>()) shown += letter->enabled();
  for (const Ref<Light>& light : title.GetComponentsInChildren<Light>()) shown += light->enabled();
  return shown;
}

// The main menu shows the name beside its panel, so the one in the land gives way while it is open, and stands again,
// whole, once it closes.
TEST(Title, GivesWayToTheMainMenusOwn) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Title> title = game->Nearest<Title>();
  ASSERT_TRUE(title);
  ASSERT_TRUE(game->RideTo(title->x() - 4.f));
  title->Reset();
  game->Run(0.5f);
  const int whole = Shown(*title);
  EXPECT_EQ(whole, 11) << "ten letters and their light";

  for (int opening = 0; opening < 2; ++opening) {
    game->Tap(KeyCode::Tab);
    game->Run(0.5f);
    ASSERT_TRUE(Menu::IsMenuShown());
    EXPECT_EQ(Shown(*title), 0);
    if (opening == 0) game->Show("title-under-the-menu");
    game->Tap(KeyCode::Escape);
    game->Run(0.7f);
    ASSERT_FALSE(Menu::IsMenuShown());
    EXPECT_EQ(Shown(*title), whole);
  }
  ROAD_ENDS(road);
}

// Split one above the other, each half is a crop of half its camera's height, ten art pixels below its middle: the
// title's letters stand lower meanwhile, so that each half shows them whole, and go back up when the view is one again.
TEST(Title, ShowsWholeInEachHalfOfAScreenSplitOneAboveTheOther) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  Title::DebugPreserve = true;
  const Ref<Title> title = game->Nearest<Title>();
  ASSERT_TRUE(title);
  ASSERT_TRUE(game->RideTo(title->x() - 2.f));
  const auto lettersTop = [&] {
    float top = -1000.f;
    for (const Ref<SpriteRenderer>& letter : title->GetComponentsInChildren<SpriteRenderer>())
      top = std::max(top, letter->bounds().yMax());
    return top;
  };
  const float wholeViewTop = lettersTop();

  ICameraMarshaller& cameras = *CameraMarshaller::Inst();
  Menu::Inst()->HandleCoopToggle(true);
  game->Run(0.5f);
  ASSERT_TRUE(cameras.camerasCurrentlySplit());
  if (Shader::GetGlobalInt("_HorizontalSplit") == 0) cameras.ToggleSplitOrientation();
  game->Run(1.f);
  game->Show("title-split-above-and-below");
  const float halfHeight = game->managers()->screen->verticalUnitsShown / 2.f;
  for (const Ref<MainCamera>& camera : cameras.GetAllCameras()) {
    const float cropTop = camera->y() + halfHeight / 2.f - 10.f / 32.f;
    EXPECT_LE(lettersTop(), cropTop) << "camera " << camera->cameraId;
  }

  Menu::Inst()->HandleCoopToggle(false);
  game->Run(0.5f);
  EXPECT_FLOAT_EQ(lettersTop(), wholeViewTop);
  Title::DebugPreserve = false;
  ROAD_ENDS(road);
}

}  // namespace
