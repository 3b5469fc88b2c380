/*
 * Chooses a sprite once, at creation, from the platform the game runs on, and puts it on the Image
 * of the same object.
 */
#include "ui/widgets/adjust_platform_logo.h"

#include "engine/canvas/image.h"
#include "engine/os/device.h"
#include "engine/render/sprite.h"

REFLECT(AdjustPlatformLogo, Component) {
  FIELD(playStationLogo);
  FIELD(nintendoSwitchLogo);
  FIELD(xBoxLogo);
  FIELD(steamLogo);
  FIELD(gameCenterLogo);
  FIELD(googlePlayLogo);
}

void AdjustPlatformLogo::OnCreate() {
  image = GetComponent<Image>();
  switch (Device::platform()) {
    case RuntimePlatform::IPhone: image->sprite = gameCenterLogo; break;
    case RuntimePlatform::Android: image->sprite = googlePlayLogo; break;
    case RuntimePlatform::PS4: image->sprite = playStationLogo; break;
    case RuntimePlatform::XboxOne: image->sprite = xBoxLogo; break;
    case RuntimePlatform::Switch: image->sprite = nintendoSwitchLogo; break;
    // Every other platform leaves the sprite that the image already has.
    default: break;
  }
}
