// A move from a control follows its links on past controls that are hidden or locked.
#include "engine/canvas/selectable.h"
#include "support/controls.h"

namespace {

class NavigationOverflowTest : public testing::Test {
 protected:
  // A row linked left to right, whose middle two cannot be used; upwards the links go round between those two.
  const Ref<SceneObject> screen = Spawn(R"yaml(
components: {Canvas: {}, CanvasScaler: {}, EventSystem: {}, StackLayout: {spacing: 4}}
children:
  - name: First
    components:
      RectTransform: {sizeDelta: [80, 20]}
      Button: {navigation: {automatic: false, selectOnRight: ../Hidden, selectOnUp: ../Locked}}
      NavigationOverflow: {}
  - name: Hidden
    active: false
    components:
      RectTransform: {sizeDelta: [80, 20]}
      Button: {navigation: {automatic: false, selectOnRight: ../Locked, selectOnUp: ../Locked}}
  - name: Locked
    components:
      RectTransform: {sizeDelta: [80, 20]}
      Button: {interactable: false, navigation: {automatic: false, selectOnRight: ../Last, selectOnLeft: ../Hidden, selectOnUp: ../Hidden}}
  - name: Last
    components:
      RectTransform: {sizeDelta: [80, 20]}
      Button: {navigation: {automatic: false, selectOnLeft: ../Locked}}
      NavigationOverflow: {}
)yaml");

  void Select(std::string_view name) const { screen->FindChild(name)->GetComponent<Selectable>()->Select(); }
};

TEST_F(NavigationOverflowTest, AMoveGoesOnPastControlsThatCannotBeUsed) {
  Select("First");
  PressKey(KeyCode::RightArrow);
  EXPECT_EQ(SelectedName(), "Last");
}

// Left from the last control the links end at a hidden one; up from the first they come round between two locked ones.
TEST_F(NavigationOverflowTest, WithNoUsableControlAlongTheLinksTheSelectionStays) {
  Select("Last");
  PressKey(KeyCode::LeftArrow);
  EXPECT_EQ(SelectedName(), "Last");
  Select("First");
  PressKey(KeyCode::UpArrow);
  EXPECT_EQ(SelectedName(), "First");
}

}  // namespace
