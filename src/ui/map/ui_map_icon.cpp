/*
 * Turns one reign's record into the sprite, count or animation of a single map icon. UpdateIcon
 * sends a boat to its animator and the other types through ChooseSprite, where a null result hides
 * the icon's object. Counts and decay also write the text while the sprite is being chosen.
 */
#include "ui/map/ui_map_icon.h"

#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/render/sprite.h"
#include "saves/campaign_save_data.h"
#include "world/biome/biome_data.h"

ENUM_NAMES(UIMapIcon::MapIconType, Statue, Steed, Hermit, Quarry, Mine, Gems, Portals, Cave, Boat, LighthouseTech,
           KeepTech, Decay, Dog, Ruler, ItemOfPower);

REFLECT(UIMapIcon, Component) {
  FIELD(iconType);
  FIELD(typeSelection);
  FIELD(sprites);
  FIELD(icon);
  FIELD(text);
  FIELD(animator);
}

namespace {

constexpr int DaysPerDecayStage = 30;
constexpr int LastDecayStage = 2;

/// A default entry, which is a locked one, when the list is too short.
template <class Status>
Status EntryOf(const std::vector<Status>& statuses, int index) {
  // std::ssize is signed, so a negative index also falls back to the default instead of wrapping
  // round to a huge one.
  return index >= 0 && index < std::ssize(statuses) ? statuses[index] : Status{};
}

}  // namespace

void UIMapIcon::UpdateIcon(const PreviousReignInfo& reign, int land) {
  if (iconType == MapIconType::Boat) return UpdateBoat(reign, land);
  const Ref<Sprite> sprite = ChooseSprite(reign, land);
  // A null sprite leaves the old picture in place and only hides the object. Counts hand back the
  // sprite already shown.
  if (sprite) icon->sprite = BiomeData::GetAssetSwap(sprite);
  icon->object()->SetActive(bool(sprite));
}

Ref<Sprite> UIMapIcon::SpriteAt(int index) const { return EntryOf(sprites, index); }

Ref<Sprite> UIMapIcon::ChooseSprite(const PreviousReignInfo& reign, int land) {
  // A land past the end of the record has no data: counts show "?", a cave reads as not won, and
  // the two technology icons take level 0.
  const LandMapData* data = land < std::ssize(reign.landData) ? &reign.landData[land] : nullptr;
  const auto wonIf = [this](bool isWon) { return SpriteAt(isWon ? 0 : 1); };
  const auto counting = [&](int LandMapData::* count) {
    text->text = data ? std::to_string(data->*count) : "?";
    return icon->sprite;
  };

  switch (iconType) {
    case MapIconType::Statue: return wonIf(EntryOf(reign.deityStatuses, typeSelection) == DeityStatus::Activated);
    case MapIconType::Steed:
      // This compares the order of the enum, so a position declared after CoinLocked counts as
      // won; reordering the enum would change the icons.
      return wonIf(EntryOf(reign.steedStatuses, typeSelection).position > SteedPosition::CoinLocked);
    case MapIconType::Hermit:
      return wonIf(EntryOf(reign.hermitStatuses, typeSelection).position > HermitPosition::CoinLocked);
    case MapIconType::Quarry: return wonIf(reign.furthestUnlockedTech > TechnologyAge::Wood);
    case MapIconType::Mine: return wonIf(reign.furthestUnlockedTech > TechnologyAge::Stone);
    case MapIconType::Gems: return counting(&LandMapData::gems);
    case MapIconType::Portals: return counting(&LandMapData::portals);
    case MapIconType::Cave: return wonIf(data && data->caveDestroyed);
    case MapIconType::LighthouseTech: return SpriteAt(data ? ToBits(data->lighthouseTech) : 0);
    case MapIconType::KeepTech: return SpriteAt(data ? ToBits(data->keepTech) : 0);
    case MapIconType::Decay: return ShowDecay(reign, land, data);
    case MapIconType::Dog: return wonIf(reign.dogStatus.position != DogPosition::Locked);
    case MapIconType::Ruler: return wonIf(EntryOf(reign.rulerStatuses, typeSelection).lockState == LockState::Unlocked);
    case MapIconType::ItemOfPower:
      return wonIf(EntryOf(reign.itemOfPowerStatuses, typeSelection).lockState == LockState::Unlocked);
    default: Log::Error("Unable to update Icon of type: {0}", iconType); return nullptr;
  }
}

/// Only an island that has been left in this reign decays.
Ref<Sprite> UIMapIcon::ShowDecay(const PreviousReignInfo& reign, int land, const LandMapData* data) {
  if (!reign.isCurrent || !data || data->lastPlayedTimeDays <= 0.0 || land == reign.currentLand) return nullptr;
  const int days =
      Mathf::ToInt(static_cast<float>(CampaignSaveData::current()->playTimeDays - data->lastPlayedTimeDays));
  text->text = std::to_string(days);
  // Days 1 to 30 give stage 0, 31 to 60 stage 1, and 61 onwards stage 2: for day 91, (91 - 1) / 30
  // is 3, which is clamped to 2.
  return SpriteAt(Mathf::Clamp((days - 1) / DaysPerDecayStage, 0, LastDecayStage));
}

void UIMapIcon::UpdateBoat(const PreviousReignInfo& reign, int land) {
  animator->object()->SetActive(land == reign.currentLand);
  animator->SetController(BiomeData::GetAssetSwap(animator->controller()));
  animator->SetBool("Wreck", !reign.boatConstructed);
}
