/*
 * Drives a small screen of stacked controls by keys, mouse, touch and typed text, and checks which
 * controls react, how they are laid out and what is drawn. The fixture spawns the screen anew for
 * each test. Buttons report to CanvasProbe on the root through their onClick, so the picks list
 * shows which presses got through and in what order.
 */
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/slider.h"
#include "engine/canvas/text.h"
#include "engine/render/font.h"
#include "engine/render/render_loop.h"
#include "support/controls.h"

class CanvasProbe : public Component {
 public:
  void Pick(int number) { picks.push_back(number); }
  std::vector<int> picks;
};

REFLECT(CanvasProbe, Component) { METHOD(Pick); }

namespace {

class CanvasTest : public testing::Test {
 protected:
  const Ref<SceneObject> screen = Spawn(R"yaml(
components: {Canvas: {}, CanvasScaler: {}, EventSystem: {}, CanvasProbe: {}, CanvasGroup: {}, StackLayout: {spacing: 4}}
children:
  - {name: One, components: {RectTransform: {sizeDelta: [80, 20]}, Image: {color: "#ff0000"}, Button: {onClick: Pick(1)}}}
  - {name: Off, components: {RectTransform: {sizeDelta: [80, 20]}, Button: {onClick: Pick(2), interactable: false}}}
  - {name: Three, components: {RectTransform: {sizeDelta: [80, 20]}, Button: {onClick: Pick(3)}}}
  - {name: Bar, components: {RectTransform: {sizeDelta: [80, 20]}, Slider: {}}}
  - {name: Field, components: {RectTransform: {sizeDelta: [80, 20]}, Text: {font: Fonts/Dominion}, InputField: {label: .}}}
)yaml");

  // The child is used without a check, so the name must be one of those in the screen above.
  template <class T>
  Ref<T> Part(std::string_view name) const {
    return screen->FindChild(name)->GetComponent<T>();
  }
  const std::vector<int>& picks() const { return screen->GetComponent<CanvasProbe>()->picks; }
};

TEST_F(CanvasTest, KeysSkipWhatIsUnusableAndWrapAround) {
  Part<Button>("One")->Select();
  // Down passes over Off, which is not interactable, and lands on Three. Later the first Up
  // returns to One and the second wraps round to the last control.
  PressKey(KeyCode::DownArrow);
  PressKey(KeyCode::Return);
  EXPECT_THAT(picks(), testing::ElementsAre(3));
  PressKey(KeyCode::UpArrow);
  PressKey(KeyCode::UpArrow);
  EXPECT_EQ(SelectedName(), "Field");
}

// A control drawn larger than its place, as a highlighted one may be, still leads to its neighbours either way.
TEST_F(CanvasTest, KeysGoToTheNextControlPastOneDrawnLarger) {
  // At double size the 20-high button reaches across the gap of 4 and overlaps a neighbour's
  // place.
  screen->FindChild("Three")->setLocalScale(Vector3(2.f));
  Part<Selectable>("Three")->Select();
  PressKey(KeyCode::DownArrow);
  EXPECT_EQ(SelectedName(), "Bar");
  PressKey(KeyCode::UpArrow);
  EXPECT_EQ(SelectedName(), "Three");
}

TEST_F(CanvasTest, MouseAndFingerPressOnlyUsableControls) {
  ClickOn("Off");
  ClickOn("Three");
  Input::Feed::TouchDown(0, Part<RectTransform>("One")->space().origin);
  Input::Feed::TouchUp(0);
  // Touches pass through their phases over several frames, so the tap needs time to finish before
  // the mouse is used.
  RunFrames(3);
  // A click lands in the middle of the control, which puts the slider at 0.5.
  ClickOn("Bar");
  screen->GetComponent<CanvasGroup>()->interactable = false;
  ClickOn("Three");
  EXPECT_THAT(picks(), testing::ElementsAre(3, 1));
  EXPECT_FLOAT_EQ(Part<Slider>("Bar")->value, 0.5f);
}

TEST_F(CanvasTest, AFieldEditsByCharactersAndKeepsLetterKeysToItself) {
  ClickOn("Field");
  // Text and keys arrive separately: the W key adds no letter, and must not move the selection
  // either. Left puts the caret before the ß, so Backspace removes the ä. In UTF-8 that letter is
  // two bytes, and removing a single one would leave broken text.
  Input::Feed::Text("wäß");
  PressKey(KeyCode::W);
  PressKey(KeyCode::LeftArrow);
  PressKey(KeyCode::Backspace);
  EXPECT_EQ(Part<InputField>("Field")->text, "wß");
  EXPECT_EQ(SelectedName(), "Field");
  // Return confirms the text, and the field, still selected, goes on taking what is typed.
  std::string confirmed;
  Part<InputField>("Field")->onEndEdit.Subscribe(Part<InputField>("Field"),
                                                 [&](const std::string& text) { confirmed = text; });
  PressKey(KeyCode::Return);
  EXPECT_EQ(confirmed, "wß");
  Input::Feed::Text("s");
  PressKey(KeyCode::S);
  EXPECT_EQ(Part<InputField>("Field")->text, "wßs");
  EXPECT_EQ(SelectedName(), "Field");
  // Up moves the selection off the field, which ends the typing.
  PressKey(KeyCode::UpArrow);
  EXPECT_FALSE(Input::isTyping());
}

TEST_F(CanvasTest, TextWrapsBetweenWordsAndTagsTakeNoRoom) {
  const Ref<Text> text = Part<Text>("Field");
  text->text = "hearth";
  const Vector2 word = text->preferredSize();
  text->text = "<color=#ff0000ff>hearth</color>";
  EXPECT_EQ(text->preferredSize(), word);
  // One and a half words of width hold one word, so the first two break onto separate lines; the
  // newline makes the third.
  Part<RectTransform>("Field")->sizeDelta.x = word.x * 1.5f;
  text->text = "hearth hearth\nhearth";
  EXPECT_EQ(text->preferredSize(), Vector2(word.x, word.y * 3.f));
}

// What a layout writes does not wait for a frame to be drawn, and drawing one changes nothing of it.
TEST_F(CanvasTest, LayoutKeepsUpWithoutDrawing) {
  RunFrames();
  const Ref<RectTransform> three = Part<RectTransform>("Three");
  const Vector2 before = three->anchoredPosition;
  screen->FindChild("Off")->SetActive(false);
  RunFrames();
  // The stack stays centred: what is left moves up by half the place of the one that went.
  const Vector2 arranged = three->anchoredPosition;
  // The lost button took 20 and its gap 4, and half of 24 is 12.
  EXPECT_EQ(arranged, before + Vector2(0.f, 12.f));
  RenderLoop::TakePicture();
  EXPECT_EQ(three->anchoredPosition, arranged);
}

TEST_F(CanvasTest, DrawsScaledAndFaded) {
  screen->GetComponent<CanvasGroup>()->alpha = 0.5f;
  const Bitmap picture = RenderLoop::TakePicture();
  const Rect box = Part<RectTransform>("One")->space().ScreenRect();
  // The scaler draws at three times the size here, so 80 by 20 becomes 240 by 60. Full red at half
  // alpha over black gives 255 * 0.5, about 128, and the pixel just left of the box stays black.
  EXPECT_EQ(box.size(), Vector2(240.f, 60.f));
  EXPECT_NEAR(picture.at(int(box.x), int(box.y)).r, 128, 2);
  EXPECT_EQ(picture.at(int(box.x) - 1, int(box.y)).r, 0);
}

}  // namespace
