#pragma once

#include "engine/engine.h"

class Image;
class Material;
class Sprite;
class Text;
enum class EnemyType;
struct PlayerAppearence;

/// The pictures of what can end a reign.
class UIReferences : public Asset {
 public:
  static Ref<UIReferences> Inst();

  Ref<Sprite> uiTrollWeak;
  Ref<Sprite> uiToughTroll;
  Ref<Sprite> uiOgre;
  Ref<Sprite> uiSquid;
  Ref<Sprite> uiKillerBoss;
  Ref<Sprite> uiStealer;
  Ref<Sprite> uiBossWithStealer;
  Ref<Sprite> uiGauntletBoss;
  /// For the reign that has not ended yet.
  Ref<Sprite> uiUnknownGreed;
  Ref<Sprite> uiExplosion;

  /// None for a kind without a picture.
  Ref<Sprite> GetEnemyTypeSprite(EnemyType type) const;
};

/// One row of the timeline: who ruled, for how many days, and what took the crown.
class UIReign : public Component {
 public:
  Ref<Material> rulerMaterial;
  Ref<SceneObject> rulerSlot;
  Ref<Image> enemyImage;
  Ref<Text> dayCountText;

  void SetData(const PlayerAppearence& appearance, EnemyType crownStolenBy, bool lostInExplosion, int daysSurvived,
               bool isCurrent);

 private:
  void ShowRuler(const PlayerAppearence& appearance, bool isCurrent);

  Ref<SceneObject> curRuler;
};
