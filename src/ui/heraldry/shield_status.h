#pragma once

#include "engine/engine.h"

class Button;
class CoatOfArms;
class Image;

/// The coat of arms on a shield, which gains decorations as the campaign goes on.
class ShieldStatus : public Component {
 public:
  Ref<Image> pattern;
  Ref<Image> emblem;
  Ref<Image> shine;
  /// On the main panel's shield only.
  Ref<Button> editorButton;
  Ref<Image> ornaments;
  Ref<Image> antlers;
  Ref<Image> candles;
  Ref<Image> crown;
  Ref<Image> skulls;
  bool isSmall = true;

  void SetStatus(int reignCount, bool allComplete);
  void SetBlazon(CoatOfArms& coat);

  /// Shows a coat of arms, in a biome's art, on a pair of images. Either may be none.
  static void Paint(CoatOfArms& coat, int biomeIndex, bool small, Ref<Image> pattern, Ref<Image> emblem);
};
