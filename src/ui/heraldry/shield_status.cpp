/*
 * Paints a coat of arms on a pair of images and switches a shield's decorations on and off.
 * SetBlazon is Paint with the current campaign's biome and this shield's own images, and it also
 * turns on the shine if there is one.
 */
#include "ui/heraldry/shield_status.h"

#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "saves/campaign_save_data.h"

REFLECT(ShieldStatus, Component) {
  FIELD(pattern);
  FIELD(emblem);
  FIELD(shine);
  FIELD(editorButton);
  FIELD(ornaments);
  FIELD(antlers);
  FIELD(candles);
  FIELD(crown);
  FIELD(skulls);
  FIELD(isSmall);
}

void ShieldStatus::SetStatus(int reignCount, bool allComplete) {
  int needed = 0;
  // The order of this list sets the reigns needed, from 1 for the ornaments to 4 for the crown. A
  // count of 2 shows the ornaments and antlers and hides the other two.
  for (const Ref<Image>& decoration : {ornaments, antlers, candles, crown})
    decoration->object()->SetActive(reignCount >= ++needed);
  skulls->object()->SetActive(allComplete);
}

void ShieldStatus::SetBlazon(CoatOfArms& coat) {
  Paint(coat, CampaignSaveData::current()->biomeIndex, isSmall, pattern, emblem);
  if (shine) shine->object()->SetActive(true);
}

void ShieldStatus::Paint(CoatOfArms& coat, int biomeIndex, bool small, Ref<Image> pattern, Ref<Image> emblem) {
  if (pattern) {
    pattern->object()->SetActive(true);
    // The look-up may wrap the coat's index, so `coat` cannot be const.
    pattern->sprite = coat.GetBannerSprite(biomeIndex, small);
    pattern->OwnMaterial()->SetColor("_RecolorA", coat.primaryColor);
    pattern->OwnMaterial()->SetColor("_RecolorB", coat.secondaryColor);
  }
  if (emblem) {
    emblem->object()->SetActive(true);
    emblem->sprite = coat.GetEmblemSprite(biomeIndex);
    emblem->color = coat.emblemColor;
  }
}
