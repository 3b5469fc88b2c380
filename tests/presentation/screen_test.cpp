#include "engine/render/shader.h"
#include "engine/render/window.h"
#include "presentation/camera/screen_manager.h"
#include "saves/prefs_save_data.h"
#include "support/testing.h"

namespace {

// The screen and a marshaller made after it, in the order of the scene's presentation set.
constexpr std::string_view PresentationYaml = R"(
name: Presentation
children:
  - {name: Screen, components: {Camera: {}, ScreenManager: {}}}
  - name: Cameras
    components: {CameraMarshaller: {cameraRefs: [./One]}}
    children: [{name: One, components: {Camera: {}, MainCamera: {enabled: false}}}]
)";

struct StartCase {
  std::string stored;  ///< Empty: nothing stored.
  int zoom;
};

// A 3840x2160 screen allows zoom 9 or 10. A new scene keeps the player's choice within those bounds, and the shaders
// learn the zoom before the first frame is drawn.
TEST(Screen, ANewSceneStartsAtTheStoredZoomWithinTheBounds) {
  Screen::SetResolution(3840, 2160, false);
  for (const StartCase& start :
       {StartCase{"10", 10}, StartCase{"9", 9}, StartCase{"20", 10}, StartCase{"4", 9}, StartCase{"", 9}}) {
    SCOPED_TRACE(start.stored);
    PrefsSaveData::loaded()->SetString(ScreenManager::PreferredZoom, start.stored);
    Shader::SetGlobalInt("_CurrentZoom", 3);
    const Ref<SceneObject> presentation = Spawn(PresentationYaml);
    RunFrames(1);
    const Ref<ScreenManager> screen = presentation->GetComponentInChildren<ScreenManager>();
    EXPECT_EQ(screen->Zoom(), start.zoom);
    EXPECT_EQ(PrefsSaveData::loaded()->GetInt(ScreenManager::PreferredZoom), start.zoom);
    EXPECT_EQ(Shader::GetGlobalInt("_CurrentZoom"), start.zoom);
    Destroy(presentation);
    RunFrames(1);
  }
  Screen::SetResolution(1280, 720, false);
}

// Going to full screen and back changes the screen as any resize does: each comes to the smallest zoom of its own
// screen, which keeps the view within its bounds, and that becomes the stored zoom.
TEST(Screen, FullScreenAndBackComeToTheSmallestZoomOfTheirScreen) {
  Screen::SetResolution(1280, 720, false);
  const Ref<SceneObject> presentation = Spawn("{name: Screen, components: {Camera: {}, ScreenManager: {}}}");
  RunFrames(1);
  const Ref<ScreenManager> screen = presentation->GetComponent<ScreenManager>();
  ASSERT_EQ(screen->Zoom(), 3);
  struct Switch {
    bool fullScreen;
    int width, zoom;
    float unitsAcross;
  };
  for (const Switch& to : {Switch{true, 1920, 5, 12.f}, Switch{false, 1280, 3, 13.333333f}}) {
    SCOPED_TRACE(to.fullScreen ? "to full screen" : "back to the window");
    screen->SetFullScreen(to.fullScreen);
    RunFrames(1);
    EXPECT_EQ(Screen::fullScreen(), to.fullScreen);
    EXPECT_EQ(Screen::width(), to.width);
    EXPECT_EQ(screen->Zoom(), to.zoom);
    EXPECT_NEAR(screen->horizontalUnitsShown, to.unitsAcross, 1e-4f);
    EXPECT_EQ(PrefsSaveData::loaded()->GetInt(ScreenManager::PreferredZoom), to.zoom);
  }
  Destroy(presentation);
  RunFrames(1);
}

}  // namespace
