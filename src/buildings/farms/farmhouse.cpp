/*
 * Keeps two rows of farmland going out from the house, each held by its first field, the seed. On
 * the peer with world authority, a repeating task sows both sides outside winter while there is
 * room for more. Upgrades and saves carry only the two seeds. The same class registers the house
 * with the realm, runs the steed gathering of a stable, and animates the wheel and the sparkles.
 */
#include "buildings/farms/farmhouse.h"

#include "buildings/farms/farmland.h"
#include "buildings/farms/stable_keeper.h"
#include "citizens/habits/bearings.h"
#include "common/scene/managers.h"
#include "economy/payable_upgrade.h"
#include "economy/statues/deity.h"
#include "engine/render/particle_system.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "world/world.h"

REFLECT(Farmhouse, Component) {
  FIELD(level);
  FIELD(updateInterval);
  FIELD(maxFarmlands);
  FIELD(farmerStatueExtraFarmlands);
  FIELD(leftSeedOffset);
  FIELD(rightSeedOffset);
  FIELD(wheel);
  FIELD(sparkles);
  FIELD(isStable);
  FIELD(useStableKeepers);
  FIELD(maxNumSteeds);
  FIELD(stabledSteedCost);
  FIELD(stableMinX);
  FIELD(stableMaxX);
  FIELD(stableKeepers);
}

REFLECT(FarmhouseData) {
  FIELD(leftSeed);
  FIELD(rightSeed);
}

namespace {

constexpr float kWheelDegreesPerSecond = 40.f;

// Asked anew at each use, so the extra fields and the sparkles follow the deity's status as it
// changes.
bool IsFarmerDeityActive() { return CampaignSaveData::GetDeityStatus(Deity::Farmer) == DeityStatus::Activated; }

}  // namespace

// ---- Its life

void Farmhouse::OnCreate() {
  if (NetworkBigBoss::HasWorldAuth()) CreateSteedGathering();
  farmlands.clear();
  if (const Ref<PayableUpgrade> upgrade = GetComponent<PayableUpgrade>())
    upgrade->OnPayableUpgraded.Subscribe(this, &Farmhouse::OnUpgraded);
}

void Farmhouse::OnEnable() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // Gathering is started only if it is not yet running, and OnDisable stops it, so hiding and
  // showing a stable keeps the two in step.
  if (isStable && steedGathering && !steedGathering->started()) steedGathering->Start();
  Bearings::Realm().AddFarmhouse(this);
  // A house shown again, as when its building is finished, sows again: without it a house first seen in winter never
  // sowed, nor did one whose rows a winter had taken, for as long as the island was played on.
  if (_hasStarted && !_sowing) _sowing = StartTask(CheckSeeds(), "CheckSeeds");
}

void Farmhouse::OnStart() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // The condition does all the work: keepers are fetched one at a time until there is no room or
  // no further one is found.
  while (CanAddStableKeeper() && TryFetchStableKeeper()) {
  }
  UpdateItemLimit();
  // From here on OnEnable may start the sowing itself. Before this, it leaves that to OnStart, so
  // the keepers and the item limit are settled first.
  _hasStarted = true;
  if (!_sowing) _sowing = StartTask(CheckSeeds(), "CheckSeeds");
}

void Farmhouse::OnDisable() {
  if (!NetworkBigBoss::HasWorldAuth() || !steedGathering) return;
  if (steedGathering->started()) steedGathering->Stop();
  if (Bearings::HasRealm()) Bearings::Realm().RemoveFarmhouse(this);
}

void Farmhouse::OnUpdate() {
  const bool winter = Managers::Inst()->world->IsWinter();
  // Scaled by frame time, so a full turn takes 9 seconds at any frame rate. The wheel stands still
  // in winter.
  if (wheel && !winter) wheel->setLocalRotation(wheel->localRotation() + kWheelDegreesPerSecond * Time::deltaTime());
  if (!sparkles) return;
  const bool blessed = IsFarmerDeityActive();
  // Acts only on a change, so Play is not called again on each frame while the blessing lasts.
  if (sparkles->emitting == blessed) return;
  sparkles->emitting = blessed;
  if (blessed) sparkles->Play();
}

// ---- Its fields

int Farmhouse::CurrentMaxFarmlands() const {
  // With 6 fields and 2 extra, the limit is 8 while the deity is active and 6 otherwise.
  return maxFarmlands + (IsFarmerDeityActive() ? farmerStatueExtraFarmlands : 0);
}

void Farmhouse::AddFarmland(Ref<Farmland> farmland) {
  // Adding the same field twice has no effect, which keeps the list usable as a count of fields.
  if (std::ranges::count(farmlands, farmland) == 0) farmlands.push_back(farmland);
}

void Farmhouse::RemoveFarmland(Ref<Farmland> farmland) {
  std::erase(farmlands, farmland);
  // During an upgrade the seeds must stay in their slots, because OnUpgraded is still reading
  // them.
  if (transferringFarmlandRefs) return;
  for (Ref<Farmland>& seed : _seeds)
    if (seed == farmland) seed = nullptr;
}

Task Farmhouse::CheckSeeds() {
  while (true) {
    if (!Managers::Inst()->world->IsWinter() && CanSpawnNewFarmland()) {
      Sow(Side::Left);
      Sow(Side::Right);
    }
    // An interval of 0 still yields for a frame; without that the endless loop would never give
    // control back.
    co_yield updateInterval > 0.f ? Task::Seconds(updateInterval) : Task::NextFrame();
  }
}

void Farmhouse::Sow(Side side) {
  // A seed already held is never replaced. It is passed to BecomeChild again, so the row is
  // continued from its first field.
  if (const Ref<Farmland> seed = _seeds[side]) return seed->BecomeChild(this, nullptr, side);
  const float offset = side == Side::Left ? leftSeedOffset : rightSeedOffset;
  // A house at x 10 with a left offset of -3 looks at x 7, always at height 0.
  const Ref<Farmland> found = Farmland::CreateOrFindExisting({x() + offset, 0.f});
  // A field that belongs to another house is left to it, and this side is tried again on the next
  // round.
  if (found && !found->farmhouse) TakeSeed(found, side);
}

void Farmhouse::TakeSeed(Ref<Farmland> field, Side side) {
  _seeds[side] = field;
  field->BecomeChild(this, nullptr, side);
}

/// The next level takes over both rows. Only the seeds are handed over: the rest of each row is found again in place.
void Farmhouse::OnUpgraded(Ref<SceneObject> nextHouse) {
  const Ref<Farmhouse> next = nextHouse ? nextHouse->GetComponent<Farmhouse>() : nullptr;
  if (!next) return;
  // Copied before the fields change hands, so the next house already knows its seeds when
  // BecomeChild is called with it.
  next->_seeds = _seeds;
  transferringFarmlandRefs = true;
  for (const Side side : {Side::Right, Side::Left}) {
    if (const Ref<Farmland> seed = _seeds[side]) {
      // Each seed is released from this house before it joins the next one, all while the transfer
      // flag is set.
      seed->Unlink();
      seed->BecomeChild(next, nullptr, side);
    }
  }
  transferringFarmlandRefs = false;
}

// ---- The save

SavedRecord Farmhouse::RetrieveData() {
  return FarmhouseData{PersistentLink(_seeds.left), PersistentLink(_seeds.right)};
}

void Farmhouse::ApplyData(const SavedRecord& record) {
  const auto data = record.As<FarmhouseData>();
  for (const auto& [side, link] : {std::pair{Side::Left, data.leftSeed}, std::pair{Side::Right, data.rightSeed}}) {
    const Ref<Farmland> seed = link.GetComponent<Farmland>();
    // A link that finds no field, or one that already has a house, leaves the slot as it is, and
    // Sow can fill an empty one later.
    if (!seed || seed->farmhouse) continue;
    TakeSeed(seed, side);
  }
}
