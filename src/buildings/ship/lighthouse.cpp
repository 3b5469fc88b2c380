/*
 * Brings in the monarch's boat whole and puts the wreck out of sight. A lighthouse registers
 * itself with the dominion while enabled, and SpawnCatchupBoat looks it up there to reuse
 * SpawnBoat. With no lighthouse registered, it loads the boat by path instead, and both ways end
 * in HideWreck.
 */
#include "buildings/ship/lighthouse.h"

#include "buildings/ship/boat.h"
#include "buildings/ship/wreck_placeholder.h"
#include "common/scene/managers.h"
#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "realm/technology_age.h"
#include "saves/campaign_save_data.h"
#include "world/biome/biome_data.h"

REFLECT(Lighthouse, Component) {
  FIELD(boatPrefab);
  FIELD(boatSpawnOffset);
  FIELD(techAge);
}

REFLECT(LighthouseData) {}

namespace {

Dominion& Realm() { return *Managers::Inst()->dominion; }

void HideWreck() {
  if (const Ref<WreckPlaceholder> wreck = Scenes::FindComponent<WreckPlaceholder>()) wreck->object()->SetActive(false);
}

}  // namespace

void Lighthouse::OnEnable() {
  if (Managers::InstExists()) Realm().lighthouse = this;
}

void Lighthouse::OnDisable() {
  // Clears the entry only if it still points here, so a lighthouse enabled in the meantime keeps
  // its registration.
  if (Managers::InstExists() && Managers::Inst()->dominion && Realm().lighthouse == this) Realm().lighthouse = nullptr;
}

void Lighthouse::OnStart() {
  if (!NetworkBigBoss::HasWorldAuth()) {
    // Without world authority the facing is worked out from the position: at x = -12 a scale of 1
    // becomes -1.
    const float side = x() < 0.f ? -1.f : 1.f;
    if (Mathf::Sign(localScale().x) != side) setLocalScaleX(-localScale().x);
  }
  // The summary is of a campaign's island; a lighthouse that stands anywhere else has no land to sum up.
  if (!ProgramDirector::IsMainSceneActive()) return;
  if (CampaignSaveData* campaign = CampaignSaveData::current()) campaign->currentReign.UpdateCurrentLandInfo();
}

Ref<Boat> Lighthouse::SpawnBoat() {
  Log::Info(this, "SPAWNY MCBOATFACE");
  // With the campfire at 0, a lighthouse at 40 and an offset of 5, the boat appears at 35.
  const float towardsCampfire = Realm().campfirePosition < x() ? -1.f : 1.f;
  const Vector3 place = position() + Vector3(boatSpawnOffset * towardsCampfire, 0.f, 0.f);
  const Ref<Boat> boat =
      Instantiate(BiomeData::GetPrefabSwap(boatPrefab), Placement{.parent = parent(), .position = place});
  HideWreck();
  return boat;
}

Ref<Boat> Lighthouse::SpawnCatchupBoat() {
  if (Managers::InstExists() && Managers::Inst()->dominion) {
    if (const Ref<Lighthouse> lighthouse = Realm().lighthouse) return lighthouse->SpawnBoat();
  }
  const Ref<Boat> boat = Instantiate(BiomeData::GetPrefabSwap(Content::Load<Boat>(boatPrefabPath)));
  HideWreck();
  return boat;
}

SavedRecord Lighthouse::RetrieveData() { return LighthouseData{}; }
