#pragma once

#include "engine/engine.h"

class Animator;
class Image;
class Sprite;
class Text;
struct LandMapData;
struct PreviousReignInfo;

/// Shows on the map how one thing of an island stood when it was last seen.
class UIMapIcon : public Component {
 public:
  enum class MapIconType {
    Statue,
    Steed,
    Hermit,
    Quarry,
    Mine,
    Gems,
    Portals,
    Cave,
    Boat,
    LighthouseTech,
    KeepTech,
    Decay,
    Dog,
    Ruler,
    ItemOfPower,
  };

  MapIconType iconType = MapIconType::Statue;
  /// Which statue, steed, hermit, ruler or item it stands for.
  int typeSelection = 0;
  /// Won and not yet won; for a technology or decay, one for each level.
  std::vector<Ref<Sprite>> sprites;
  Ref<Image> icon;
  /// For a count.
  Ref<Text> text;
  /// For the boat.
  Ref<Animator> animator;

  void UpdateIcon(const PreviousReignInfo& reign, int land);

 private:
  Ref<Sprite> ChooseSprite(const PreviousReignInfo& reign, int land);
  Ref<Sprite> ShowDecay(const PreviousReignInfo& reign, int land, const LandMapData* data);
  Ref<Sprite> SpriteAt(int index) const;
  void UpdateBoat(const PreviousReignInfo& reign, int land);
};
