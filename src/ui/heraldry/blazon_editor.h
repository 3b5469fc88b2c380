#pragma once

#include "engine/engine.h"

class Button;
class Image;
class Menu;

/// The panel on which the coat of arms is changed. Its buttons pass their presses to the menu.
class BlazonEditor : public Component {
 public:
  // Swatches
  Ref<Image> emblemColour;
  Ref<Image> primaryColour;
  Ref<Image> secondaryColour;
  Ref<Button> backButton;
  Ref<Menu> menu;

  void SetColours(Color emblem, Color primary, Color secondary);
};
