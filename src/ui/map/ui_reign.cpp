/*
 * Fills one row of the timeline with a portrait, the cause of the reign's end and a day count.
 * SetData takes the cause from the shared UIReferences asset, then ShowRuler puts the portrait in
 * its slot; both pass their sprites through the biome's asset swap. A row can be filled again,
 * because curRuler remembers the portrait to replace.
 */
#include "ui/map/ui_reign.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "powers/ruler_portrait.h"
#include "saves/campaign_records.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"

REFLECT(UIReferences, Asset) {
  FIELD(uiTrollWeak);
  FIELD(uiToughTroll);
  FIELD(uiOgre);
  FIELD(uiSquid);
  FIELD(uiKillerBoss);
  FIELD(uiStealer);
  FIELD(uiBossWithStealer);
  FIELD(uiGauntletBoss);
  FIELD(uiUnknownGreed);
  FIELD(uiExplosion);
}

REFLECT(UIReign, Component) {
  FIELD(rulerMaterial);
  FIELD(rulerSlot);
  FIELD(enemyImage);
  FIELD(dayCountText);
}

namespace {

void SwapForBiome(Ref<Image> image) {
  // An enemy kind without a picture arrives here with a null sprite, which is left as it is.
  if (image && image->sprite) image->sprite = BiomeData::GetAssetSwap(image->sprite);
}

}  // namespace

Ref<UIReferences> UIReferences::Inst() { return Content::Load<UIReferences>("Data/UIReferences"); }

Ref<Sprite> UIReferences::GetEnemyTypeSprite(EnemyType type) const {
  switch (type) {
    case EnemyType::TrollWeak: return uiTrollWeak;
    case EnemyType::ToughTroll: return uiToughTroll;
    case EnemyType::Ogre: return uiOgre;
    case EnemyType::Squid: return uiSquid;
    case EnemyType::Boss: return uiKillerBoss;
    case EnemyType::Stealer: return uiStealer;
    case EnemyType::BossWithStealer: return uiBossWithStealer;
    case EnemyType::GauntletBoss: return uiGauntletBoss;
    default: return nullptr;
  }
}

void UIReign::SetData(const PlayerAppearence& appearance, EnemyType crownStolenBy, bool lostInExplosion,
                      int daysSurvived, bool isCurrent) {
  const Ref<UIReferences> pictures = UIReferences::Inst();
  // The present reign wins over an explosion, and an explosion over the thief, so crownStolenBy
  // counts only for a past reign that did not end in an explosion.
  enemyImage->sprite = isCurrent         ? pictures->uiUnknownGreed
                       : lostInExplosion ? pictures->uiExplosion
                                         : pictures->GetEnemyTypeSprite(crownStolenBy);
  SwapForBiome(enemyImage);
  dayCountText->text = std::to_string(daysSurvived);
  ShowRuler(appearance, isCurrent);
}

void UIReign::ShowRuler(const PlayerAppearence& appearance, bool isCurrent) {
  // When the biome has no portrait for this model, the row keeps its earlier one and recolours it;
  // a row that never had one leaves the slot empty.
  if (const Ref<SceneObject> portrait = BiomeHolder::Inst()->curBiomeAssets->GetPortraitByType(appearance.model)) {
    DestroyImmediate(curRuler);
    curRuler = Instantiate(portrait, rulerSlot);
  }
  if (!curRuler) return;

  // A portrait needs an Image and a RulerPortrait with a crown. The crown itself may lack an
  // Image, which SwapForBiome accepts.
  const Ref<Image> face = curRuler->GetComponent<Image>();
  face->setEnabled(true);
  SwapForBiome(face);
  face->material = rulerMaterial;
  // That biome's hooded ruler shows no skin.
  const bool isVeiled =
      appearance.model == RulerModel::Hooded && BiomeHolder::Inst()->BiomeIndex() == ToBits(Biomes::Eastmarch);
  face->OwnMaterial()->SetColor("_RecolorA", isVeiled ? appearance.emblemColor : appearance.primaryColor);
  face->OwnMaterial()->SetColor("_RecolorB", isVeiled ? appearance.primaryColor : appearance.skinColor);

  const Ref<SceneObject> crown = curRuler->GetComponent<RulerPortrait>()->crown;
  crown->SetActive(isCurrent);
  SwapForBiome(crown->GetComponent<Image>());
}
