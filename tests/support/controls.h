#pragma once

#include "engine/canvas/event_system.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/rect_transform.h"
#include "engine/input/input.h"
#include "support/testing.h"

// Working the interface as a player does. Each takes a few frames.

inline void PressKey(KeyCode key) {
  for (const bool held : {true, false}) {
    Input::Feed::Key(key, held);
    RunFrames();
  }
}

inline void PressPadButton(Controller& pad, PadButton button) {
  for (const bool held : {true, false}) {
    pad.SetButtonValue(ToBits(button), held);
    RunFrames();
  }
}

/// Clicks where the active object at the end of that path is shown, whatever lies over it.
inline void ClickOn(std::string_view path) {
  const Ref<SceneObject> target = Scenes::FindObject(path);
  ASSERT_TRUE(target) << path << " is not shown";
  Layout::ArrangeAll();
  Input::Feed::MouseMove(CanvasSpace::Of(*target).ScreenRect().center());
  RunFrames();
  for (const bool held : {true, false}) {
    Input::Feed::MouseButton(held);
    RunFrames();
  }
}

inline std::string SelectedName() {
  const Ref<SceneObject> selected = EventSystem::current()->currentSelected();
  return selected ? selected->name() : "";
}
