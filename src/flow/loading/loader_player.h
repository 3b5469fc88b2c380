#pragma once

#include "engine/engine.h"
#include "monarch/player_types.h"
#include "routine/handles.h"

class SpriteRendererFX;
class Steed;
struct PlayerAppearence;
enum class ItemType;
enum class SteedType;

/// A monarch on the loading screen: a real steed with its rider, for display only.
class LoaderPlayer : public Component {
  REFLECTED

 public:
  enum class PlayerSlot { PlayerOne, PlayerTwo };

  PlayerSlot GetPlayerSlot() const { return playerSlot; }
  bool hasRider() const { return bool(_rider); }

  /// `overrideSteed`, when given, stands in for the type's usual template.
  void SetAppearance(const PlayerAppearence& preview, SteedType steed, Ref<Steed> overrideSteed);
  void FadeIn();
  void FadeOut();
  void Hide();
  void Gallop();
  /// Removes the steed.
  void Clean();

  void OnCreate() override;

 private:
  void SetSteed(Ref<Steed> steed);
  void SetModel(RulerModel model);
  void SetRulerItem(ItemType itemType);
  void Recolor(const PlayerAppearence& preview);
  std::vector<Ref<SpriteRendererFX>> sprites() const;
  void SetAlpha(float alpha) const;
  Routine::Steps FadeTo(float targetAlpha, float duration);

  Ref<Steed> defaultHorse;
  PlayerSlot playerSlot = PlayerSlot::PlayerOne;

  Ref<Steed> _steed;
  Ref<SpriteRendererFX> _crown, _rider, _steedSpriteFX, _steedSpriteExtraFX, _reins, _rulerItemFx;
  ISkein<float, float> fade;
  bool hidden = false;  ///< It stays invisible through a change of appearance.
};
