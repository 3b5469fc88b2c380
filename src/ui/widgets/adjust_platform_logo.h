#pragma once

#include "engine/engine.h"

class Image;
class Sprite;

/// Gives the image on its object the logo of the platform's account service. A desktop keeps the image's own.
class AdjustPlatformLogo : public Component {
 public:
  Ref<Sprite> playStationLogo;
  Ref<Sprite> nintendoSwitchLogo;
  Ref<Sprite> xBoxLogo;
  Ref<Sprite> steamLogo;
  Ref<Sprite> gameCenterLogo;
  Ref<Sprite> googlePlayLogo;
  Ref<Image> image;

  void OnCreate() override;
};
