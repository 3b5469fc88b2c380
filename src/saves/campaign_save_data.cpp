/*
 * Keeps the state of one campaign: its lands, reigns, unlocks, steeds, dogs and challenge ranks.
 * The constructor builds a complete default record, and RepairAfterLoad uses such a record to fill
 * up one that was loaded. current() chooses the record in play, which is the network client's stub
 * whenever there is one. The setters for deities, hermits, steeds, rulers and items change the
 * campaign's own list first and then copy it into currentReign, which StartNewReign files among
 * previousReigns. Rank upgrades are read from and written to the Stats manager.
 */
#include "saves/campaign_save_data.h"

#include "buildings/ship/boat.h"
#include "common/collections/array_x.h"
#include "common/scene/managers.h"
#include "engine/os/calendar.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_rank.h"

REFLECT(CampaignSaveData) {
  FIELD(challengeId);
  FIELD(challengePlayedInMultiplayer);
  FIELD(customChallengeSettingsString);
  FIELD(challengeRank);
  FIELD(challengeRankP2);
  FIELD(StatueExpirationDay);
  FIELD(needsPlayerReroll);
  FIELD(difficultyLevel);
  FIELD(reign);
  FIELD(deityStatuses);
  FIELD(hermitStatuses);
  FIELD(steedStatuses);
  FIELD(rulerStatuses);
  FIELD(itemOfPowerStatuses);
  FIELD(dogStatus);
  FIELD(dog2Status);
  FIELD(steedsUsed);
  FIELD(securedIslands);
  FIELD(furthestUnlockedTech);
  FIELD(currentLand);
  FIELD(furthestUnlockedLand);
  FIELD(maxIslands);
  FIELD(playTimeDays);
  FIELD(_coatOfArms);
  FIELD(player1Appearance);
  FIELD(player2Appearance);
  FIELD(realStartDateTime);
  FIELD(carryForward);
  FIELD(overrideDecayProps);
  FIELD(totalGameDays);
  FIELD(totalGameDaysOnIsland);
  FIELD(biomeIndex);
  FIELD(storedGems);
  FIELD(decayProps);
  FIELD(persistentStats);
  FIELD(currentReign);
  FIELD(previousReigns);
}

namespace {

// Holds only while Frostreach has the highest biome index; RepairAfterLoad refuses any index from
// this count upwards.
constexpr int kBiomeCount = BiomeHolder::FrostreachBiomeIndex + 1;
// Bounds the land numbers accepted from a file, because a land number also sets the length of
// lists such as landData.
constexpr int kFarBeyondAnyLand = 10000;

CampaignSaveData* ClientStub() {
  return NetworkBigBoss::Instance() ? NetworkBigBoss::Instance()->clientCampaignStub() : nullptr;
}

// Null while there is no Managers instance, so lock states can be changed before the scene exists;
// the stat updates are then skipped.
Ref<Stats> StatsIfAny() { return Managers::InstExists() ? Managers::Inst()->stats : nullptr; }

template <class Status>
float CountUnlocked(const std::vector<Status>& statuses) {
  return static_cast<float>(std::ranges::count(statuses, LockState::Unlocked, &Status::lockState));
}

// In Ashfields only Ysolde starts unlocked, three rulers start locked, and the rest, King and
// Queen included, are restricted. In the other biomes those four are restricted and the rulers of
// the default case are unlocked, while King and Queen are unlocked in OakAndBirch alone.
LockState DefaultLockState(RulerModel model, int biome) {
  using enum RulerModel;
  const bool isAshfields = biome == BiomeHolder::AshfieldsBiomeIndex;
  switch (model) {
    case King:
    case Queen: return biome == BiomeHolder::OakAndBirchBiomeIndex ? LockState::Unlocked : LockState::Restricted;
    case Kageru:
    case Osric:
    case Varkon: return isAshfields ? LockState::Locked : LockState::Restricted;
    case Ysolde: return isAshfields ? LockState::Unlocked : LockState::Restricted;
    default: return isAshfields ? LockState::Restricted : LockState::Unlocked;
  }
}

/// Gives a short list the rest of a new record's.
template <class T>
void Pad(std::vector<T>& list, const std::vector<T>& fresh) {
  // Existing entries are kept and only the missing tail is copied: a list of 3 against a fresh one
  // of 5 receives the fresh entries 3 and 4. The tail thus carries the constructor's defaults,
  // such as the rulers' lock states, and not blank values.
  if (list.size() < fresh.size()) list.insert(list.end(), fresh.begin() + std::ssize(list), fresh.end());
}

}  // namespace

CampaignSaveData::CampaignSaveData() {
  PreviousReignInfo statuses;
  statuses.PadStatuses();
  deityStatuses = std::move(statuses.deityStatuses);
  hermitStatuses = std::move(statuses.hermitStatuses);
  steedStatuses = std::move(statuses.steedStatuses);
  rulerStatuses = std::move(statuses.rulerStatuses);
  itemOfPowerStatuses = std::move(statuses.itemOfPowerStatuses);
  // The reign holds a status list only once a setter has copied one into it: the steeds and the rulers below.
  currentReign.isCurrent = true;
  // These two lists run parallel to the status lists and take their lengths from them, so the
  // statuses have to be in place first.
  StatueExpirationDay.resize(deityStatuses.size());
  steedsUsed.resize(steedStatuses.size());
  persistentStats.resize(Stats::PersistentStats.size());
  realStartDateTime = Calendar::Today().dayOfYear;
  DecayConfiguration::Inst()->props.CopyTo(decayProps);
  SetupDefaultSteed(SteedType::P1Default, SteedType::P2Default);
  CheckValidRulerStatuses();
}

// The client's stub comes before any saved campaign. Otherwise a slot of 0 or more is an index
// into campaigns, and a negative slot leaves the choice to the challenge. For example, slot 2
// gives campaign 2, slot -1 with challenge 0 gives campaign 0, and slot -1 with challenge 7 looks
// up the campaign of challenge 7.
CampaignSaveData* CampaignSaveData::current() {
  if (ClientStub()) return ClientStub();
  const GlobalSaveData* global = GlobalSaveData::loaded();
  const int slot = global->currentCampaign();
  if (slot == -1 && global->currentChallenge() == 0) return global->campaigns.at(0).get();
  if (slot < 0) return global->FindCampaignForChallengeId(global->currentChallenge());
  return global->campaigns.at(slot).get();
}

bool CampaignSaveData::isClientDummy() const { return this == ClientStub(); }

void CampaignSaveData::ValidateNotClientDummy() const {
  if (isClientDummy()) throw TracedError("Tried to use client dummy campaign save data!");
}

void CampaignSaveData::ValidateLand(int land) {
  // -1 and 10000 still pass; -2 and 10001 throw.
  if (land < -1 || land > kFarBeyondAnyLand) throw Json::Error(Format("There is no land {0}", land));
}

void CampaignSaveData::RepairAfterLoad() {
  if (biomeIndex < 0 || biomeIndex >= kBiomeCount) throw Json::Error(Format("There is no biome {0}", biomeIndex));
  for (const int land : {currentLand, furthestUnlockedLand, maxIslands}) ValidateLand(land);
  player1Appearance.Validate();
  player2Appearance.Validate();
  currentReign.RepairAfterLoad();
  // Lost reigns are held to the same checks as the current one, so one bad entry among them makes
  // the whole load throw.
  for (PreviousReignInfo& lost : previousReigns) lost.RepairAfterLoad();

  const CampaignSaveData fresh;
  Pad(StatueExpirationDay, fresh.StatueExpirationDay);
  Pad(deityStatuses, fresh.deityStatuses);
  Pad(hermitStatuses, fresh.hermitStatuses);
  Pad(steedStatuses, fresh.steedStatuses);
  Pad(rulerStatuses, fresh.rulerStatuses);
  Pad(itemOfPowerStatuses, fresh.itemOfPowerStatuses);
  // Padding has already lengthened a short list, so this only cuts off surplus entries.
  // CheckSteedArraySize likewise insists on the exact length.
  steedStatuses.resize(fresh.steedStatuses.size());
}

// ---- Lands and reigns

void CampaignSaveData::SetCurrentBiome(int newBiomeIndex) {
  // Has to be set first, since both calls below read biomeIndex. They overwrite the lock states of
  // rulers and items, so unlocks gained before the change are lost.
  biomeIndex = newBiomeIndex;
  SetDefaultRulerItemLockStatesForBiome();
  SetDefaultRulerLockStatesForBiome();
}

void CampaignSaveData::SetMaxIslands(int count) {
  maxIslands = count;
  // Clears the flags of all islands, even when the count stays the same. A negative count gives an
  // empty list; passed on as it is, it would turn into a huge size.
  securedIslands.assign(std::max(count, 0), false);
}

void CampaignSaveData::SetIslandSecured(int land, bool secured) {
  // The list grows on demand, with the islands in between unsecured. A negative land passes this
  // test and makes at() throw.
  if (land >= std::ssize(securedIslands)) securedIslands.resize(land + 1);
  securedIslands.at(land) = secured;
}

int CampaignSaveData::NumIslandsCompleted() const {
  int count = 0;
  // Counts only below maxIslands, so a flag that SetIslandSecured has set beyond it does not add
  // to the total.
  for (int land = 0; land < maxIslands; ++land) count += IsIslandSecured(land);
  return count;
}

// Answers the furthest land if it has changed, and nothing otherwise. With 5 lands and land 2 the
// furthest, sailing from land 2 gives max(2, min(3, 4)) = 3. Sailing from land 0 gives max(2, 1) =
// 2, so going back never takes a land away. The last index, 4, is the upper limit unless there is
// just one land.
std::optional<int> CampaignSaveData::UnlockNextLand() {
  const Ref<Game> game = Managers::Inst()->game;
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  const int before = furthestUnlockedLand;
  if (game->result() == Game::Result::SailedAway) {
    const int landCount = challenge ? static_cast<int>(challenge->levelConfigs.size()) : maxIslands;
    if (landCount == 1) {  // the one land is played over and over
      SetFurthestUnlockedLand(before + 1);
      return furthestUnlockedLand;
    }
    SetFurthestUnlockedLand(std::max(before, std::min(game->currentLand + 1, landCount - 1)));
  }
  // The first half of the game is to reach the lands, the second to secure them.
  if (!challenge) Managers::Inst()->stats->SetStat(Stat::GameProgress, 0.5f * furthestUnlockedLand / maxIslands);
  return furthestUnlockedLand != before ? std::optional(furthestUnlockedLand) : std::nullopt;
}

// Files a copy of the current reign and marks only the copy as past; currentReign itself keeps its
// values and its flag.
void CampaignSaveData::StartNewReign() { previousReigns.emplace_back(currentReign).isCurrent = false; }

void CampaignSaveData::PopulateCarryForward() {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  const Ref<Player> one = dominion->playerOne, two = dominion->playerTwo;
  // Assigns the whole struct, so members not named here fall back to their defaults. Without a
  // boat, no crew from an earlier voyage remains.
  carryForward = {.present = true,
                  .coins1 = one->coins(),
                  .coins2 = two->coins(),
                  .gems1 = one->gems(),
                  .gems2 = two->gems(),
                  .crownedP1 = one->hasCrown,
                  .crownedP2 = two->hasCrown};
  if (const Ref<Boat> boat = dominion->boat) {
    carryForward.numPikeman = boat->numPikemen;
    carryForward.numFarmers = boat->numFarmers;
    carryForward.numArchers = boat->numArchers;
    carryForward.numWorkers = boat->numWorkers;
    carryForward.knightCoinCounts = boat->knightCoinCounts;
    carryForward.squireCoinCounts = boat->squireCoinCounts;
  }
}

// ---- Deities, hermits, steeds and dogs

DeityStatus CampaignSaveData::GetDeityStatus(Deity deity, const CampaignSaveData* saveData) {
  // A null record stands for the one in play; if there is none either, the deity counts as
  // CoinLocked.
  if (!saveData) saveData = current();
  return saveData ? saveData->deityStatuses.at(ToBits(deity)) : DeityStatus::CoinLocked;
}

void CampaignSaveData::SetDeityStatus(Deity deity, DeityStatus status) {
  // The exchange stores the new status and yields the old one, so setting the same status again
  // neither repeats OnDeityActivated nor copies the list.
  if (std::exchange(deityStatuses.at(ToBits(deity)), status) == status) return;
  if (status == DeityStatus::Activated) OnDeityActivated();
  ArrayX::SafeCopy(deityStatuses, currentReign.deityStatuses);
}

void CampaignSaveData::SetDeityStatusExpiration(Deity deity, int expireDay) {
  SetDeityStatus(deity, DeityStatus::Activated);
  // Written outside SetDeityStatus, so that a deity which is already activated still gets its new
  // day although that call returns early.
  StatueExpirationDay.at(ToBits(deity)) = expireDay;
}

void CampaignSaveData::SetHermitStatus(HermitType type, HermitPosition position, int player, int land) {
  hermitStatuses.at(ToBits(type)) = {position, player, land};
  ArrayX::SafeCopy(hermitStatuses, currentReign.hermitStatuses);
}

bool CampaignSaveData::GetSteedUnlocked(SteedType type) const {
  const SteedPosition position = GetSteedStatus(type).position;
  return position == SteedPosition::Roaming || position == SteedPosition::Ridden;
}

// The position in the list is the steed's type. The first steed ridden by the player wins, and
// INVALID means that the player rides none.
SteedType CampaignSaveData::GetPlayerSteedType(int player) const {
  const auto ridden = std::ranges::find_if(steedStatuses, [=](const SteedStatus& status) {
    return status.position == SteedPosition::Ridden && status.player == player;
  });
  return ridden != steedStatuses.end() ? static_cast<SteedType>(ridden - steedStatuses.begin()) : SteedType::INVALID;
}

// Brings the list to exactly one entry per type, longer or shorter, before the steed setters index
// it. The reign's copy is renewed only if the length was wrong.
void CampaignSaveData::CheckSteedArraySize() {
  constexpr size_t kSteedKinds = static_cast<size_t>(SteedType::Total);
  if (steedStatuses.size() == kSteedKinds) return;
  steedStatuses.resize(kSteedKinds);
  ArrayX::SafeCopy(steedStatuses, currentReign.steedStatuses);
}

void CampaignSaveData::SetSteedStatus(SteedType type, SteedPosition position, int player, int land) {
  CheckSteedArraySize();
  // Position, player and land are replaced together, but hasBeenRidden is carried over from the
  // old entry; SetSteedUsed is the way to change it.
  steedStatuses.at(ToBits(type)) = {position, player, land, GetSteedStatus(type).hasBeenRidden};
  ArrayX::SafeCopy(steedStatuses, currentReign.steedStatuses);
}

void CampaignSaveData::SetSteedUsed(SteedType type, bool hasBeenRidden) {
  CheckSteedArraySize();
  steedStatuses.at(ToBits(type)).hasBeenRidden = hasBeenRidden;
  ArrayX::SafeCopy(steedStatuses, currentReign.steedStatuses);
}

void CampaignSaveData::ClearSteeds() {
  CheckSteedArraySize();
  std::ranges::fill(steedStatuses, SteedStatus());
  ArrayX::SafeCopy(steedStatuses, currentReign.steedStatuses);
}

// Mounts player 0 and player 1 and leaves the other steeds alone. A steed already marked as ridden
// by the same player stays so, and GetPlayerSteedType then answers whichever has the lower type.
// Two equal types leave the steed with player 1.
void CampaignSaveData::SetupDefaultSteed(SteedType p1DefaultType, SteedType p2DefaultType) {
  CheckSteedArraySize();
  steedStatuses.at(ToBits(p1DefaultType)) = {SteedPosition::Ridden, 0, 0, true};
  steedStatuses.at(ToBits(p2DefaultType)) = {SteedPosition::Ridden, 1, 0, true};
  ArrayX::SafeCopy(steedStatuses, currentReign.steedStatuses);
}

void CampaignSaveData::SetDogStatus(DogPosition position, int land, std::optional<Color> color,
                                    std::optional<DogType> type, int player, int dogID) {
  if (const Ref<ChallengeData> challenge = ChallengeData::Current()) challenge->CheckConditions(true, Stat::Null);
  DogStatus& dog = dogID == 0 ? dogStatus : dog2Status;
  // Absent color and type keep the dog's old values, and player 0 keeps its old preferedPlayer.
  // Position and land are replaced each time.
  dog = {position, land, color.value_or(dog.color), type.value_or(dog.type), player != 0 ? player : dog.preferedPlayer};
  // A reign records only the first dog.
  if (dogID == 0) currentReign.dogStatus = dogStatus;
}

// ---- Rulers and their items

void CampaignSaveData::SetRulerLockState(RulerModel ruler, LockState lockState, bool updateStat) {
  rulerStatuses.at(ToBits(ruler)).lockState = lockState;
  ArrayX::SafeCopy(rulerStatuses, currentReign.rulerStatuses);
  if (updateStat) UpdateUnlockedRulersStat();
}

void CampaignSaveData::SetRulerItemLockState(ItemType item, LockState lockState) {
  itemOfPowerStatuses.at(ToBits(item)).lockState = lockState;
  ArrayX::SafeCopy(itemOfPowerStatuses, currentReign.itemOfPowerStatuses);
  UpdateUnlockedRulerItemsStat();
}

void CampaignSaveData::CheckValidRulerStatuses() {
  // Acts only when not a single ruler is unlocked, so a list with any unlocked ruler is left as it
  // is.
  if (CountUnlocked(rulerStatuses) == 0.f) SetDefaultRulerLockStatesForBiome();
}

void CampaignSaveData::SetDefaultRulerLockStatesForBiome() {
  for (int model = ToBits(RulerModel::King); model < ToBits(RulerModel::Total); ++model) {
    // Passing false leaves the stat alone, which matters because the constructor comes through
    // here: building a spare record, as RepairAfterLoad does, must not overwrite the count of the
    // campaign in play.
    SetRulerLockState(RulerModel(model), DefaultLockState(RulerModel(model), biomeIndex), false);
  }
}

void CampaignSaveData::SetDefaultRulerItemLockStatesForBiome() {
  const LockState state = biomeIndex == BiomeHolder::FrostreachBiomeIndex ? LockState::Locked : LockState::Restricted;
  for (int item = ToBits(ItemType::ThorItem); item < ToBits(ItemType::Total); ++item)
    SetRulerItemLockState(ItemType(item), state);
}

void CampaignSaveData::UpdateUnlockedRulersStat() const {
  if (const Ref<Stats> stats = StatsIfAny()) stats->SetStat(Stat::RulersUnlocked, CountUnlocked(rulerStatuses));
}

void CampaignSaveData::UpdateUnlockedRulerItemsStat() const {
  if (const Ref<Stats> stats = StatsIfAny()) {
    // The record has one item list for both players, so both stats receive the same count.
    stats->SetStat(Stat::ItemsOfPowerUnlocked, CountUnlocked(itemOfPowerStatuses));
    stats->SetStat(Stat::P2_ItemsOfPowerUnlocked, CountUnlocked(itemOfPowerStatuses));
  }
}

// ---- Challenge ranks

namespace {

Stat RankStatOf(int player) { return player != 0 ? Stat::ChallengeRankP2 : Stat::ChallengeRankP1; }

// Outside a multiplayer challenge the player is ignored and the single-player list is used. In
// one, each player has a list of their own, except for Cursed, where both share one. A rank
// without a case yields an empty list, which CanUpgradeToRank refuses.
std::span<const Condition> ConditionsFor(const ChallengeData& challenge, ChallengeRank rank, int player) {
  const auto choose = [&](const auto& alone, const auto& first, const auto& second) -> std::span<const Condition> {
    return !ChallengeData::InMpChallenge() ? alone : player == 0 ? first : second;
  };
  const ChallengeData& c = challenge;
  switch (rank) {
    case ChallengeRank::Bronze:
      return choose(c.bronzeTierConditions, c.bronzeTierConditionsMultiplayerP1, c.bronzeTierConditionsMultiplayerP2);
    case ChallengeRank::Silver:
      return choose(c.silverTierConditions, c.silverTierConditionsMultiplayerP1, c.silverTierConditionsMultiplayerP2);
    case ChallengeRank::Gold:
      return choose(c.goldTierConditions, c.goldTierConditionsMultiplayerP1, c.goldTierConditionsMultiplayerP2);
    case ChallengeRank::Cursed:
      return choose(c.cursedTierConditions, c.cursedTierConditionsMultiplayer, c.cursedTierConditionsMultiplayer);
    default: return {};
  }
}

}  // namespace

void CampaignSaveData::UpdateChallengeRank(Stat stat) {
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  if (!challenge) return;
  const bool twoPlay = ChallengeData::InMpChallenge();
  const bool anyMaySkip = twoPlay && challenge->GetOption(OptionalBehaviours::PlayersCanSkipRanksInMp);
  const bool cursedMaySkip = twoPlay && challenge->GetOption(OptionalBehaviours::CursedCrownIgnoreRank);

  using enum ChallengeRank;
  // The order matters: CanUpgradeToRank reads the player's rank stat afresh each time, so a rank
  // granted here can be the step to the next one within the same call.
  for (const ChallengeRank rank : {Bronze, Silver, Gold, Cursed}) {
    for (int player = 0; player < (twoPlay ? 2 : 1); ++player) {
      if (!CanUpgradeToRank(rank, stat, player, anyMaySkip || (rank == Cursed && cursedMaySkip))) continue;
      Log::Info("Unlocked{0} Rank for Challenge '{1}'", ToBits(rank), challenge);
      Managers::Inst()->stats->SetStat(RankStatOf(player), static_cast<float>(ToBits(rank)));
    }
  }
}

// Without ignoreRank only the very next rank can be reached: from a stat of 1, a rank of value 2
// is one step and may pass, while value 3 is two steps and is refused. A rank already held, or a
// lower one, is refused in either case, so the stat never goes down here.
bool CampaignSaveData::CanUpgradeToRank(ChallengeRank nextRank, Stat stat, int player, bool ignoreRank) const {
  const int steps = ToBits(nextRank) - Managers::Inst()->stats->GetInt(RankStatOf(player));
  if (steps < 1 || (steps > 1 && !ignoreRank)) return false;
  const auto conditions = ConditionsFor(*ChallengeData::Current(), nextRank, player);
  // A rank with no conditions is not on offer, and the test for an empty list keeps it from being
  // granted for nothing.
  return !conditions.empty() && Condition::HasMetAllConditions(conditions, stat);
}

bool CampaignSaveData::IsLoadedIslandOfLostReign() {
  const IslandSaveData* island = IslandSaveData::loaded();
  const CampaignSaveData* campaign = current();
  // An island last played in reign 2 belongs to a lost reign once the campaign is in reign 3. A
  // lastPlayedReign of -1 never counts as lost, and without a campaign the answer is false.
  return campaign && island->lastPlayedReign != -1 && island->lastPlayedReign != campaign->reign;
}
