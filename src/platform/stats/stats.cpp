/*
 * Keeps a float for each statistic and carries changes to the saves and to whoever listens.
 * SetStat is the main way in: it stores the value, applies what follows from it, tells the
 * listeners and the challenge, copies it to the campaign and recounts the character totals.
 * Loading goes round all that: ApplyData and UpdateFromCampaign write the slots directly, so
 * nothing is announced or copied back. GetStat is not a plain read of the slot, as the hour, the
 * tutorial's completion and some hint counts come from elsewhere.
 */
#include "platform/stats/stats.h"

#include <charconv>

#include "common/scene/managers.h"
#include "engine/os/device.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "platform/phones/social_platform.h"
#include "platform/xbox/xbox_services.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "world/challenge/challenge_data.h"

REFLECT(StatPair) {
  FIELD(k);
  FIELD(v);
}

REFLECT(StatsData) {
  FIELD(pairs);
  FIELD(steedStats);
}

REFLECT(UserStatsDataRelation) {
  FIELD(UserId);
  FIELD(Stats);
}

REFLECT(PlatformSpecificStatsData) { FIELD(userSpecificData); }
REFLECT(Stats, Manager) {}

using enum Stat;

// A statistic's position here is its index in the campaign's saved texts. Moving or removing an
// entry would make existing campaigns load values into the wrong statistics, so a new one belongs
// at the end.
const std::array<Stat, 41> Stats::PersistentStats{NumberOfGamesStarted,
                                                  NumLighthouses,
                                                  CavesEscaped,
                                                  GreedIslandsDefeated,
                                                  GreedIslandsDefeatedThisReign,
                                                  MoneyCollected,
                                                  TotalCrownsLost,
                                                  DestroyedPortals,
                                                  Reign,
                                                  CrownsRetrieved,
                                                  decayDays,
                                                  SailedAwayTimes,
                                                  SailedAwayTimesCoop,
                                                  LandsVisited,
                                                  ChallengeRankP1,
                                                  DisplayedChallengeRankP1,
                                                  TimesLost,
                                                  RulersUnlocked,
                                                  RodeTheHollowmane,
                                                  BiomeIndex,
                                                  P1_GreedKilledWithDireWolf,
                                                  P1_PaidEverythingForSailAway,
                                                  P2_PaidEverythingForSailAway,
                                                  ChallengeRankP2,
                                                  DisplayedChallengeRankP2,
                                                  AllRegularPortalsDestroyedLandOne,
                                                  AllRegularPortalsDestroyedLandTwo,
                                                  CavesDestroyed,
                                                  DockGreedDefeatedLandOne,
                                                  DockGreedDefeatedLandTwo,
                                                  P1_PaidForDetonatedBomb,
                                                  P2_PaidForDetonatedBomb,
                                                  P1_TravelingWithFullShip,
                                                  P2_TravelingWithFullShip,
                                                  ItemsOfPowerUnlocked,
                                                  ItemsOfPowerUsed,
                                                  P2_ItemsOfPowerUnlocked,
                                                  P2_ItemsOfPowerUsed,
                                                  ItemsOfPowerEquipped,
                                                  P2_ItemsOfPowerEquipped,
                                                  ActiveShieldWallHintTimesShown};

namespace {

// RecountCharacters sums these two lists. A new kind of character counts in the totals only once
// it is listed in one of them.
constexpr std::array Friendly{Archers,   Bankers, Beggars,  Dogs,    Farmers, Hermits, Knights,
                              Merchants, Mules,   Peasants, Workers, Pikemen, Ninjas,  Berserkers};
constexpr std::array Hostile{Bosses, Squids, CrownStealers, Crushers, Trolls};

// Guards the two switches below, whose default case is the grazing hint. A further counter needs a
// case in both of them as well as a place here, or it would share that hint's count.
bool IsGlobalCounter(Stat stat) {
  return stat == BankerHintTimesShown || stat == SailAwayHintTimesShown || stat == GrazingHintTimesShown;
}

/// A hint's count, as the global save keeps it.
float GlobalCounter(const GlobalSaveData& global, Stat stat) {
  switch (stat) {
    case BankerHintTimesShown: return global.GetBankerHintTimesShown();
    case SailAwayHintTimesShown: return global.GetSailAwayHintTimesShown();
    default: return global.GetGrazingHintTimesShown();
  }
}

void SetGlobalCounter(GlobalSaveData& global, Stat stat, float times) {
  switch (stat) {
    case BankerHintTimesShown: return global.SetBankerHintTimesShown(times);
    case SailAwayHintTimesShown: return global.SetSailAwayHintTimesShown(times);
    default: return global.SetGrazingHintTimesShown(times);
  }
}

std::string ToInvariantText(float value) {
  // In fixed notation the longest floats are the tiny ones, with some 50 characters, so 64 hold
  // any finite value. Without a given precision, to_chars writes the shortest text that reads back
  // as the same float.
  std::array<char, 64> text;
  return {text.data(), std::to_chars(text.begin(), text.end(), value, std::chars_format::fixed).ptr};
}

/// Spaces around it and a sign are allowed; 0 for anything but a finite number.
float FromInvariantText(std::string_view text) {
  // For a text of nothing but spaces the search gives npos; min then removes the whole text rather
  // than more than there is.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  // If nothing is left, npos + 1 wraps to 0 and the text stays empty, which from_chars then
  // rejects.
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  // from_chars takes a minus but no plus, so the plus is removed by hand. In "+-3" it is kept, so
  // that the text fails and gives 0 instead of -3.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  float value = 0.f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12x" gives 0, not 12. from_chars also reads "inf" and "nan",
  // which isfinite turns away.
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) ? value : 0.f;
}

// Finds the user's entry or appends an empty one. The reference points into the vector, so it
// holds only until another entry is added.
StatsData& EntryOf(PlatformSpecificStatsData& record, const std::string& userId) {
  auto& users = record.userSpecificData;
  const auto found = std::ranges::find(users, userId, &UserStatsDataRelation::UserId);
  return (found != users.end() ? *found : users.emplace_back(UserStatsDataRelation{userId})).Stats;
}

bool IsPlayer(Ref<Player> player, int playerId) { return player && player->playerId == playerId; }

}  // namespace

void Stats::Init() {
  _newStats = {};
  _steedStats = {};
  GlobalSaveData::OnCurrentCampaignSwitch.Subscribe(this, &Stats::UpdateFromCampaign);
}

void Stats::OnEnable() {
  Game::OnGameStart.Subscribe(this, &Stats::HandleGameStart);
  Game::OnLose.Subscribe(this, &Stats::HandleLose);
}

void Stats::OnDisable() {
  Game::OnGameStart.UnsubscribeAll(this);
  Game::OnLose.UnsubscribeAll(this);
}

void Stats::HandleLose() {
  // Goes through SetStat, so listeners hear of each of these that was not 0 already.
  for (const Stat stat : {GreedIslandsDefeatedThisReign, WreckedWallsRecoveredThisReign, PurchasedThisReign})
    SetStat(stat, 0.f);
}

float Stats::GetStat(Stat stat, float defaultValue) const {
  const float stored = _newStats.at(static_cast<size_t>(stat));
  // A stored 0 means that no escape has been timed yet. SetMin passes the largest float as the
  // default, so a first time of 120 is kept as min(largest, 120) = 120; with 0 as the default no
  // time could ever replace it. The range needs the five enumerators to stand in a row.
  if (stat >= FastestEscapeLandOne && stat <= FastestEscapeLandFive) return stored == 0.f ? defaultValue : stored;
  if (stat == Hour) return std::floor(Managers::Inst()->director->currentTime());
  if (stat == StartingTutorialComplete && GlobalSaveData::loaded())
    return GlobalSaveData::loaded()->HasCompletedTutorial();
  // Without a loaded global save the count falls back to the slot, which SetStat fills in any
  // case.
  if (IsGlobalCounter(stat) && GlobalSaveData::loaded()) return GlobalCounter(*GlobalSaveData::loaded(), stat);
  return stored;
}

void Stats::SetStat(Stat stat, float value, bool silent) {
  // Ends the chain when nothing changes, so listeners hear of real changes only. The comparison
  // uses GetStat, so a hint's count is compared with the global save and not with the slot.
  if (GetStat(stat) == value) return;
  Slot(stat) = value;
  // Comes before the event, so listeners already see the statistics and global values that follow
  // from this one.
  ApplySideEffects(stat, value);

  if (!silent) {
    OnStatChanged(stat);
    if (const Ref<ChallengeData> challenge = ChallengeData::Current()) challenge->CheckConditions(true, stat);
  }
  // A listener may have changed it again meanwhile.
  MirrorToCampaign(stat, Slot(stat));
  // The totals are themselves set through SetStat; without this exception each of them would start
  // another recount.
  if (stat != FriendlyCharacters && stat != HostileCharacters && stat != TotalCharacters) RecountCharacters();
}

// Writes to the slots directly, so the statistics changed here along with the first raise no event
// of their own.
void Stats::ApplySideEffects(Stat stat, float value) {
  if (stat == BowsBought || stat == HammersBought) {
    // The larger of the two counts and not their sum: after 3 bows, buying 2 hammers leaves it at
    // 3.
    Slot(PurchasedThisReign) = std::max(value, Slot(PurchasedThisReign));
  } else if (stat == WreckedWallsRecovered) {
    Slot(WreckedWallsRecoveredThisReign) = value;
  } else if (stat == StartingTutorialComplete && GlobalSaveData::loaded()) {
    GlobalSaveData::loaded()->SetHasCompletedTutorial(value > std::numeric_limits<float>::denorm_min());
  } else if (IsGlobalCounter(stat) && GlobalSaveData::loaded()) {
    SetGlobalCounter(*GlobalSaveData::loaded(), stat, value);
  }
}

void Stats::MirrorToCampaign(Stat stat, float value) {
  const size_t index = std::ranges::find(PersistentStats, stat) - PersistentStats.begin();
  // find gives the end for a statistic that does not follow the campaign, and the index then
  // equals the size.
  if (index == PersistentStats.size() || !CampaignSaveData::current()) return;

  // The oldest campaigns have only the first eight entries.
  constexpr size_t OldestCount = 8;
  std::vector<std::string>& texts = CampaignSaveData::current()->persistentStats;
  // Lists that are too short grow only when needed. With eight texts, index 3 is written in place,
  // while index 8 first extends the list to full length. The second test covers a list even
  // shorter than eight, where index 3 could lie past its end.
  if (texts.size() < PersistentStats.size() && (index >= OldestCount || index >= texts.size())) {
    Log::Error("HANDLING OLD SAVE DATA PERSISTENT STATS MISMATCH");
    texts.resize(PersistentStats.size());
  }
  texts[index] = ToInvariantText(value);
}

void Stats::UpdateFromCampaign() {
  if (!CampaignSaveData::current()) return;
  const std::vector<std::string>& texts = CampaignSaveData::current()->persistentStats;
  // A shorter list from an old campaign fills only the first slots; the others keep what they
  // hold.
  for (size_t i = 0; i < std::min(texts.size(), PersistentStats.size()); ++i)
    Slot(PersistentStats[i]) = FromInvariantText(texts[i]);
}

void Stats::RecountCharacters() {
  const auto sum = [this](std::span<const Stat> counts) {
    float total = 0.f;
    for (const Stat count : counts) total += Slot(count);
    return total;
  };
  // The two sums come first, as the total is read from their slots. SetStat drops any that has not
  // changed, so a change unrelated to characters raises no event here.
  SetStat(FriendlyCharacters, sum(Friendly));
  SetStat(HostileCharacters, sum(Hostile));
  SetStat(TotalCharacters, Slot(FriendlyCharacters) + Slot(HostileCharacters));
}

void Stats::IncrementSteedsRode(SteedType steedType) {
  ++_steedStats.at(static_cast<size_t>(steedType));
  // Counts the types ridden and not the rides: rides of 2, 0 and 1 give 2. SetMax keeps the
  // statistic from falling.
  SetMax(SteedsRidenThisLand,
         static_cast<float>(std::ranges::count_if(_steedStats, [](int rides) { return rides > 0; })));
}

void Stats::Increment(Stat p1Stat, Stat p2Stat, int playerId) {
  if (!Managers::InstExists()) {
    Log::Error("Could not increment stat {0} {1} because manager is not initialized", p1Stat, p2Stat);
    return;
  }
  const Ref<Managers> managers = Managers::Inst();
  // Whoever is not player one is counted under p2Stat, even if no second player matches the id.
  managers->stats->Increment(IsPlayer(managers->dominion->playerOne, playerId) ? p1Stat : p2Stat);
}

void Stats::SetStat(Stat p1Stat, Stat p2Stat, float value, int playerId) {
  if (!Managers::InstExists()) {
    Log::Error("Could not set stat {0} {1} because manager is not initialized", p1Stat, p2Stat);
    return;
  }
  const Ref<Managers> managers = Managers::Inst();
  if (IsPlayer(managers->dominion->playerOne, playerId)) {
    managers->stats->SetStat(p1Stat, value);
  } else if (IsPlayer(managers->dominion->playerTwo, playerId)) {
    managers->stats->SetStat(p2Stat, value);
  }
}

std::vector<std::string> Stats::GetStatDisplayNames() {
  std::vector<std::string> names;
  // The same order as in GetStatDisplayValues, so a name and its value share an index.
  for (const Stat stat : EnumValues<Stat>()) names.push_back(EnumName(stat));
  return names;
}

std::vector<std::string> Stats::GetStatDisplayValues() const {
  std::vector<std::string> values;
  for (const Stat stat : EnumValues<Stat>()) values.push_back(Format("{0:0.##}", GetStat(stat)));
  return values;
}

// The result is the key in saved records. If its prefix or form changed, users would no longer
// find their earlier entries and would start with empty ones.
std::string Stats::ObtainUserId() {
  switch (Device::platform()) {
    case RuntimePlatform::XboxOne:
      if (const auto user = XboxServices::Inst().appCurrentUser()) return Format("XBOX:{0}", user->Id);
      Log::Error("The console has no current user");
      return Device::UniqueId();
    case RuntimePlatform::IPhone: return "IOS:" + SocialPlatform::Inst().localUser.id;
    case RuntimePlatform::Android: return "ANDROID:" + SocialPlatform::Inst().localUser.id;
    default: return Device::UniqueId();
  }
}

SavedRecord Stats::RetrieveData() {
  // The record loaded with the island is kept up to date; a fresh island's is made anew each time.
  PlatformSpecificStatsData fresh;
  PlatformSpecificStatsData& record = cachedData ? *cachedData : fresh;
  // Changes only this user's entry; with a cached record, those of the other users are returned as
  // they were loaded.
  StatsData& mine = EntryOf(record, ObtainUserId());
  mine.pairs.clear();
  for (const Stat stat : EnumValues<Stat>()) {
    // Takes the slot and not GetStat, so values that come from the director or the global save are
    // not written into the island's record.
    if (stat != Null && stat != Trees) mine.pairs.push_back({stat, Slot(stat)});
  }
  mine.steedStats.assign(_steedStats.begin(), _steedStats.end());
  return record;
}

void Stats::ApplyData(const SavedRecord& record) {
  const bool isPerUser = record.Is<PlatformSpecificStatsData>();
  if (isPerUser) cachedData = record.As<PlatformSpecificStatsData>();
  // A record may also be a bare StatsData without users, which is applied to whoever plays now.
  // Either way this is a copy, so the resize below leaves the cached record alone.
  StatsData mine = isPerUser ? EntryOf(*cachedData, ObtainUserId()) : record.As<StatsData>();

  for (const StatPair& pair : mine.pairs) {
    // Slot indexes by the enumerator and throws beyond the array, so keys that the enum does not
    // define are dropped, as are infinite and NaN values. Statistics without a pair keep their
    // present value.
    if (IsDefined(pair.k) && std::isfinite(pair.v)) Slot(pair.k) = pair.v;
  }
  // Brings the list to the array's length before the copy: a shorter one is filled with zeros, and
  // a longer one is cut so that the copy cannot run past the end.
  mine.steedStats.resize(_steedStats.size());
  std::ranges::copy(mine.steedStats, _steedStats.begin());
}
