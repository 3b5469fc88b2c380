/*
 * Fills a strip with the icons a campaign has earned and slides it when there are too many.
 * RefreshForSlot goes through fixed sets of names, and ShowIcon makes each icon once, keeps it in
 * _iconList and afterwards only switches it on or off. ScrollRoutine runs from OnEnable to
 * OnDisable and counts the active icons a single time, so it must start counting after the
 * refresh.
 */
#include "ui/slots/save_icon_panel.h"

#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/render/sprite.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"

REFLECT(SaveIconPanel, Component) {
  FIELD(icons);
  FIELD(baseIconSceneObject);
  FIELD(scrollSpeed);
  FIELD(iconSpacing);
  FIELD(maxVisibleIcons);
}

ROUTINE(SaveIconPanel::ScrollRoutine);

namespace {

constexpr float PauseSeconds = 3.f;
constexpr int MostThatNeverScroll = 3;

// The left name picks the picture and can differ from the enum: SteedType::Trap is shown by
// SteedBeetle.
constexpr std::pair<const char*, SteedType> SteedIcons[] = {
    {"Bear", SteedType::Bear},         {"Griffin", SteedType::P1Griffin}, {"Lizard", SteedType::Lizard},
    {"Stag", SteedType::Stag},         {"Unicorn", SteedType::Unicorn},   {"Warhorse", SteedType::P1Warhorse},
    {"Beetle", SteedType::Trap},       {"Golem", SteedType::Barrier},     {"Hollowmane", SteedType::Carrowmire},
    {"CatCart", SteedType::CatCart},   {"DayNight", SteedType::DayNight}, {"Gullinbursti", SteedType::Gullinbursti},
    {"Kelpie", SteedType::Kelpie},     {"Wolf", SteedType::P1Wolf},       {"Reindeer", SteedType::Reindeer_Frostreach},
    {"Sleipnir", SteedType::Sleipnir},
};

constexpr std::pair<const char*, ItemType> ItemIcons[] = {{"Heimdal", ItemType::HeimdalItem},
                                                          {"Hel", ItemType::HelItem},
                                                          {"Loki", ItemType::LokiItem},
                                                          {"Thor", ItemType::ThorItem}};

}  // namespace

void SaveIconPanel::RefreshForSlot(int slotNum) {
  const CampaignSaveData& campaign = *GlobalSaveData::loaded()->campaigns.at(slotNum);
  for (const Deity deity : {Deity::Archer, Deity::Worker, Deity::Knight, Deity::Farmer}) {
    ShowIcon("Statue" + EnumName(deity), CampaignSaveData::GetDeityStatus(deity, &campaign) == DeityStatus::Activated);
  }
  for (const HermitType hermit :
       {HermitType::Baker, HermitType::Ballista, HermitType::Knight, HermitType::Horse, HermitType::Horn}) {
    // Relies on the order of HermitPosition: every position after CoinLocked counts as won.
    ShowIcon("Hermit" + EnumName(hermit), campaign.GetHermitStatus(hermit).position > HermitPosition::CoinLocked);
  }
  for (const auto& [name, steed] : SteedIcons) ShowIcon(Format("Steed{0}", name), campaign.GetSteedUnlocked(steed));
  for (const auto& [name, item] : ItemIcons) {
    ShowIcon(Format("Item{0}", name), campaign.GetRulerItemStatus(item).lockState == LockState::Unlocked);
  }
}

void SaveIconPanel::ShowIcon(const std::string& name, bool show) {
  // A reference into the map, so the icon made below is stored for the next refresh. Icons are
  // made even when they are not to be shown, so each name used here needs a sprite in icons.
  Ref<SceneObject>& icon = _iconList[name];
  if (!icon) icon = CreateNewIcon(icons.at(name), name);
  icon->SetActive(show);
}

Ref<SceneObject> SaveIconPanel::CreateNewIcon(Ref<Sprite> icon, const std::string& name) {
  const Ref<SceneObject> created = Instantiate(baseIconSceneObject, object());
  created->setName("Icon" + name);
  created->setLocalScale(Vector3(1.f));
  created->GetComponent<Image>()->sprite = icon;
  return created;
}

// Snaps to whole pixels. If a unit had 16 pixels, 1.03 would become 16.48, then 16, and so 1.0.
float SaveIconPanel::RoundToPixels(float p) { return Mathf::Round(p * Sprite::PixelsPerUnit) / Sprite::PixelsPerUnit; }

void SaveIconPanel::OnEnable() {
  _scrollRoutine = Skein::Create<&SaveIconPanel::ScrollRoutine>(this, {.startNow = true});
}

void SaveIconPanel::OnDisable() { _scrollRoutine->Stop(); }

Routine::Steps SaveIconPanel::ScrollRoutine() {
  // Enabling can come before RefreshForSlot, as it does for a newly made card. Counting at once
  // would find no icons and end the routine.
  co_yield Wait::ForUpdate;
  const auto numIcons = std::ranges::count_if(_iconList, [](const auto& icon) { return icon.second->activeSelf(); });
  if (numIcons <= MostThatNeverScroll) co_return;

  // With the defaults, 6 icons give (6 - 4) * 30 = 60 units, about 15 s each way at speed 4.
  // Exactly 4 icons give 0, so Drift only rests and the strip stays put.
  const float totalDistance = static_cast<float>(numIcons - maxVisibleIcons) * iconSpacing;
  while (true) {
    co_yield Drift(totalDistance, false);
    co_yield Drift(totalDistance, true);
  }
}

Routine::Steps SaveIconPanel::Drift(float totalDistance, bool back) {
  // For a distance of 60, x runs from 0 towards -60 on the way out and from -60 towards 0 on the
  // way back. Real time keeps it moving whatever the game's time scale.
  for (float d = 0.f; d < totalDistance; d += Time::realDeltaTime() * scrollSpeed) {
    GetComponent<RectTransform>()->anchoredPosition.x = RoundToPixels(back ? -(totalDistance - d) : -d);
    co_yield Wait::ForUpdate;
  }
  co_yield Wait::For().RealSeconds(PauseSeconds);
}
