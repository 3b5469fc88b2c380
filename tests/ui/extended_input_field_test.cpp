// A pad player can stop on a text field, and leave it again with a fresh push.
#include "engine/canvas/selectable.h"
#include "engine/input/controller.h"
#include "services/text/language.h"
#include "support/controls.h"

namespace {

class ExtendedInputFieldTest : public testing::Test {
 protected:
  ExtendedInputFieldTest() { Language::SetControls(ControlScheme::Xbox); }
  ~ExtendedInputFieldTest() override {
    Input::Feed::DisconnectPad(pad);
    Language::SetControls(ControlScheme::Keyboard);
  }

  void Stick(float y, int frames) {
    pad.SetAxisValue(ToBits(PadAxis::LeftY), y);
    RunFrames(frames);
  }

  // A column: a button, the field, and a button under it.
  const Ref<SceneObject> screen = Spawn(R"yaml(
components: {Canvas: {}, CanvasScaler: {}, EventSystem: {}, StackLayout: {spacing: 4}}
children:
  - name: Above
    components:
      RectTransform: {sizeDelta: [80, 20]}
      Button: {}
  - name: Field
    components:
      RectTransform: {sizeDelta: [80, 20]}
      Text: {font: Fonts/Dominion}
      ExtendedInputField: {label: .}
  - name: Below
    components:
      RectTransform: {sizeDelta: [80, 20]}
      Button: {}
)yaml");
  Controller& pad = Input::Feed::ConnectPad("XInput pad");
};

// The stick that moves the selection onto the field is still held for a while: the field keeps the selection until
// the stick is let go, and the next push leaves it.
TEST_F(ExtendedInputFieldTest, ThePushThatBringsTheSelectionDoesNotCarryItOn) {
  screen->FindChild("Above")->GetComponent<Selectable>()->Select();
  RunFrames();
  Stick(-1.f, 20);
  EXPECT_EQ(SelectedName(), "Field") << "held down, past the field";
  Stick(0.f, 5);
  EXPECT_EQ(SelectedName(), "Field") << "at rest";
  Stick(-1.f, 2);
  EXPECT_EQ(SelectedName(), "Below") << "pushed again";
}

}  // namespace
