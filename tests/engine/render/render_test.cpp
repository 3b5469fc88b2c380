#include <fstream>

#include "engine/render/bitmap.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_loop.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "support/testing.h"

namespace {

constexpr std::string_view camera = R"yaml(
components: {Camera: {orthographicSize: 5, backgroundColor: "#000040"}}
)yaml";

// Half a unit to a side, 36 pixels of the 720 that the camera's ten units fill, and drawn without light.
std::string Square(std::string_view colour, float x, float z) {
  return Format(R"yaml(
position: [{0}, 0, {1}]
scale: [4, 4, 1]
components: {{SpriteRenderer: {{sprite: Sprites/UI/White, color: "{2}", material: Materials/Unlit}}}}
)yaml",
                x, z, colour);
}

// What was uploaded for one window, its pictures packed and its shaders compiled, draws on in the next one: a window
// closed mid-game and opened again shows the same frame.
TEST(Render, AWindowClosedAndOpenedAgainDrawsOnWithWhatWasUploaded) {
  Spawn(camera);
  Spawn(Square("#ff0000", 0.f, 2.f));
  Window::Open({.title = "first"});
  const Bitmap before = RenderLoop::TakePicture();
  Window::Close();
  EXPECT_FALSE(Window::IsOpen());
  RunFrames(3);
  const Bitmap after = RenderLoop::TakePicture();  // in a window of its own
  EXPECT_TRUE(Window::IsOpen());
  ASSERT_EQ(after.width(), before.width());
  EXPECT_EQ(after.at(640, 360).r, 255);
  EXPECT_EQ(after.at(640, 360).r, before.at(640, 360).r);
  Window::Close();
  Window::Open({.title = "third"});
  RunFrames(3);
  EXPECT_EQ(RenderLoop::TakePicture().at(640, 360).r, 255);
}

// A picture is no frame's sight: what leaves the view in the frame after one is no longer visible.
TEST(Render, WhatLeavesTheViewAfterAPictureIsNoLongerVisible) {
  Spawn(camera);
  const Ref<SceneObject> square = Spawn(Square("#ff0000", 0.f, 2.f));
  const Ref<SpriteRenderer> sprite = square->GetComponent<SpriteRenderer>();
  EXPECT_FALSE(sprite->isVisible());
  RunFrames();
  ASSERT_TRUE(sprite->isVisible());
  RenderLoop::TakePicture();
  square->setX(100.f);
  RunFrames();
  EXPECT_FALSE(sprite->isVisible());
}

TEST(Render, AFrameDrawnOffScreenHasTheColoursOfWhatIsNearest) {
  Spawn(camera);
  Spawn(Square("#ff0000", 0.f, 2.f));
  Spawn(Square("#00ff00", 0.25f, 1.f));  // nearer, and a quarter of a unit to the right
  const Bitmap picture = RenderLoop::TakePicture();
  ASSERT_EQ(picture.width(), 1280);
  ASSERT_EQ(picture.height(), 720);
  const auto colour = [&](int x, int y) {
    const Color32 pixel = picture.at(x, y);
    return std::array<int, 3>{pixel.r, pixel.g, pixel.b};
  };
  EXPECT_EQ(colour(640 - 10, 360), (std::array{255, 0, 0}));
  EXPECT_EQ(colour(640 + 10, 360), (std::array{0, 255, 0}));
  EXPECT_EQ(colour(640 + 30, 360), (std::array{0, 255, 0}));
  EXPECT_EQ(colour(640 - 30, 360), (std::array{0, 0, 64}));
  EXPECT_EQ(colour(640 - 10, 360 + 30), (std::array{0, 0, 64}));
  EXPECT_EQ(colour(5, 5), (std::array{0, 0, 64}));
  EXPECT_LE(Graphics::drawCalls(), 2);
}

// Outlines cost a look at each transparent pixel's neighbours, which only a draw call with an outlined sprite pays for.
// An outlined sprite rings itself in its colour, also batched with one that has none, and that one stays bare.
TEST(Render, AnOutlineRingsOnlyTheSpriteThatHasOne) {
  Spawn(camera);
  const Ref<SceneObject> outlined = Spawn(Square("#ff0000", -1.f, 2.f));
  Spawn(Square("#ff0000", 1.f, 2.f));
  const Ref<Material> ring = Content::Copy(Content::Load<Material>("Materials/Unlit"));
  ring->SetColor("_OutlineColor", Color(0.f, 1.f, 0.f, 1.f));
  outlined->GetComponent<SpriteRenderer>()->sharedMaterial = ring;

  const Bitmap picture = RenderLoop::TakePicture();
  const auto colour = [&](int x, int y) {
    const Color32 pixel = picture.at(x, y);
    return std::array<int, 3>{pixel.r, pixel.g, pixel.b};
  };
  // Each pixel of the sprite is nine of the screen's, and the ring is one of the sprite's wide.
  constexpr int outlinedX = 640 - 72, bareX = 640 + 72, justOutside = 18 + 4;
  EXPECT_EQ(colour(outlinedX, 360), (std::array{255, 0, 0}));
  EXPECT_EQ(colour(outlinedX + justOutside, 360), (std::array{0, 255, 0}));
  EXPECT_EQ(colour(outlinedX, 360 - justOutside), (std::array{0, 255, 0}));
  EXPECT_EQ(colour(outlinedX + justOutside + 9, 360), (std::array{0, 0, 64}));
  EXPECT_EQ(colour(bareX, 360), (std::array{255, 0, 0}));
  EXPECT_EQ(colour(bareX + justOutside, 360), (std::array{0, 0, 64}));
  EXPECT_EQ(colour(bareX - justOutside, 360), (std::array{0, 0, 64}));
}

// A wide frame is drawn as columns that leave out most of its transparent pixels, yet hold every pixel that shows and
// the outline's pixel beside it.
TEST(Render, AWideFrameIsDrawnInColumnsThatHoldAllItShows) {
  Window::Open({.title = "columns", .offScreen = true});
  const Ref<Sprite> hills = Content::Load<Sprite>("Sprites/Landscape/OakAndBirch/Hills");
  const Sprite::Packed& packed = hills->packed();
  ASSERT_FALSE(packed.columns.empty());
  float drawn = 0.f;
  for (const Sprite::Packed::Column& column : packed.columns) drawn += column.area.width * column.area.height;
  EXPECT_LT(drawn, 0.9f * packed.visible.width * packed.visible.height);

  const Bitmap picture = Bitmap::Load(Content::FileOf("Sprites/Landscape/OakAndBirch/Hills", ".png"));
  const auto isDrawn = [&](int x, int y) {
    const Vector2 centre = (Vector2(x, y) + 0.5f - hills->pivot()) / Sprite::PixelsPerUnit;
    return std::ranges::any_of(packed.columns, [&](const auto& column) { return column.area.Contains(centre); });
  };
  int missed = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.at(x, y).a == 0) continue;
      for (const auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        missed += !isDrawn(x + dx, y + dy);
    }
  }
  EXPECT_EQ(missed, 0);
}

// Pictures without key colours are drawn by a program that leaves recolouring out; a picture with them, drawn after a
// long run of those, is still recoloured, and the run keeps its colours.
TEST(Render, KeyColoursAreRecolouredAfterALongRunOfPicturesWithout) {
  Spawn(camera);
  for (int square = 0; square < 24; ++square) Spawn(Square("#ffffff", -4.f + 0.1f * float(square), 3.f));
  const Ref<SceneObject> archer = Spawn(R"yaml(
position: [2, -1, 1]
scale: [4, 4, 1]
components: {SpriteRenderer: {sprite: Sprites/Citizens/Archer, material: Materials/Unlit}}
)yaml");
  const auto archerIn = [&](Color key) {
    const Ref<Material> dressed = Content::Copy(Content::Load<Material>("Materials/Unlit"));
    for (const char* name : {"_RecolorA", "_RecolorB", "_RecolorC"}) dressed->SetColor(name, key);
    archer->GetComponent<SpriteRenderer>()->sharedMaterial = dressed;
    return RenderLoop::TakePicture();
  };
  const Bitmap red = archerIn(Color(1.f, 0.f, 0.f, 1.f)), blue = archerIn(Color(0.f, 0.f, 1.f, 1.f));
  EXPECT_FALSE(Content::Load<Sprite>("Sprites/UI/White")->packed().keyColors);
  EXPECT_TRUE(Content::Load<Sprite>("Sprites/Citizens/Archer")->packed().keyColors);

  int recoloured = 0;
  for (int y = 0; y < red.height(); ++y) {
    for (int x = 0; x < red.width(); ++x) recoloured += red.at(x, y).r != blue.at(x, y).r;
  }
  EXPECT_GT(recoloured, 100);
  EXPECT_EQ(red.at(640 - 4 * 72, 360).g, 255);  // a white square
  EXPECT_EQ(blue.at(640 - 4 * 72, 360).g, 255);
}

// Light and haze are left out of the draw calls of sprites that they would leave as they are: a long run of such
// sprites is drawn by itself, and a sprite that needs them, drawn with that run, still gets them.
TEST(Render, LightAndHazeAreLeftOutOnlyWhereTheyChangeNothing) {
  Spawn(camera);
  const auto group = [](std::string_view material, int count, float x, float z) {
    for (int i = 0; i < count; ++i) {
      Spawn(Format(R"yaml(
position: [{0}, 0, {1}]
scale: [4, 4, 1]
components: {{SpriteRenderer: {{sprite: Sprites/UI/White, material: {2}}}}}
)yaml",
                   x, z + 0.01f * float(i), material));
    }
  };
  group("Materials/Sprite", 24, -3.f, 10.f);  // beyond the haze's start, drawn first
  group("Materials/Unlit", 24, 0.f, 0.5f);
  group("Materials/Sprite", 1, 3.f, 0.f);  // lit, after a long run of unlit sprites
  Shader::SetGlobalColor("_CustomAmbientColour", Color(0.5f, 0.5f, 0.5f, 1.f));
  const auto withHaze = [](Color haze) {
    Shader::SetGlobalColor("_HazeColor", haze);
    return RenderLoop::TakePicture();
  };
  const Bitmap clear = withHaze(Color::clear), red = withHaze(Color(1.f, 0.f, 0.f, 1.f));
  const auto at = [](const Bitmap& picture, float x) {
    const Color32 pixel = picture.at(640 + int(x * 72.f), 360);
    return std::array<int, 3>{pixel.r, pixel.g, pixel.b};
  };
  EXPECT_EQ(at(clear, -3.f), (std::array{128, 128, 128}));
  EXPECT_GT(at(red, -3.f)[0], at(red, -3.f)[1]);
  EXPECT_EQ(at(clear, 0.f), (std::array{255, 255, 255}));
  EXPECT_EQ(at(red, 0.f), (std::array{255, 255, 255}));
  EXPECT_EQ(at(clear, 3.f), (std::array{128, 128, 128}));
  EXPECT_EQ(at(red, 3.f), (std::array{128, 128, 128}));
  EXPECT_LE(Graphics::drawCalls(), 3);
}

TEST(Render, MistakesNameWhatTheyAreIn) {
  {
    LogCapture log(LogCapture::ExpectFaults);
    const Ref<Shader> shader = Content::Copy(Content::Load<Shader>("Shaders/Copy"));
    shader->defines = {"0 broken"};
    EXPECT_EQ(shader->Program(), nullptr);
    EXPECT_EQ(log.Count("does not compile"), 1);
    EXPECT_EQ(log.Count("copy.glsl"), 1);
  }

  const std::string damaged = TestFolder() + "/damaged.png";
  std::ofstream(damaged) << "\x89PNG\r\n\x1a\nnot a picture at all";
  EXPECT_THAT([&] { Bitmap::Load(damaged); },
              testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("damaged.png")));

  // A display that has no OpenGL.
  Window::Release();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EXPECT_THAT([] { Window::Open({.title = "test"}); },
              testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("OpenGL ES 3.0")));
  EXPECT_FALSE(Window::IsOpen());
}

}  // namespace
