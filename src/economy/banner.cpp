/*
 * Recolours a cloth and its emblem from the current campaign's coat of arms, once when enabled and
 * again whenever the coat of arms changes while it stays enabled.
 */
#include "economy/banner.h"

#include "engine/render/sprite_renderer.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "saves/campaign_save_data.h"
#include "ui/heraldry/coat_of_arms.h"

REFLECT(Banner, Component) {
  FIELD(cloth);
  FIELD(emblem);
  FIELD(solid);
  FIELD(inverted);
  FIELD(usePattern);
  FIELD(setEmblem);
  FIELD(castleBanner);
}

void Banner::OnCreate() {
  if (!cloth) cloth = GetComponent<SpriteRendererFX>();
}

void Banner::OnEnable() {
  // Changes made while the banner was disabled went unheard, so it catches up here before it
  // listens.
  AssignColorAndPattern();
  CampaignSaveData::OnCoatOfArmsChanged.Subscribe(this, &Banner::AssignColorAndPattern);
}

void Banner::OnDisable() { CampaignSaveData::OnCoatOfArmsChanged.Unsubscribe(this, &Banner::AssignColorAndPattern); }

void Banner::AssignColorAndPattern() {
  CampaignSaveData* campaign = CampaignSaveData::current();
  // With no campaign the banner keeps the look it has.
  if (!campaign) return;
  CoatOfArms& arms = campaign->coatOfArms();
  if (cloth) {
    if (usePattern) {
      if (const Ref<SpriteRenderer> renderer = cloth->Renderer()) {
        renderer->sprite = arms.GetBannerSprite(campaign->BiomeIndex(), false);
      }
    }
    const Color primary = arms.primaryColor;
    const Color secondary = arms.secondaryColor;
    const Color main = inverted ? secondary : primary;
    const Color other = inverted ? primary : secondary;
    // A solid cloth gets the main colour in both channels, so solid and inverted together give the
    // secondary colour throughout.
    if (solid) {
      cloth->setRecolorB(main);
      cloth->setRecolorA(main);
    } else {
      cloth->setRecolorA(main);
      cloth->setRecolorB(other);
    }
  }
  if (emblem) {
    if (setEmblem) emblem->sprite = arms.GetEmblemSprite();
    emblem->color = arms.emblemColor;
  }
}
