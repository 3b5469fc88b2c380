/*
 * Works out what time did to an island while the player was away. The days of absence, less the
 * land's reduction, become fodder, which is spent on the island's objects group by group until
 * none is left or no group remains. DistributeDecay resets the objects it reaches and notes their
 * days of decay; ApplyDecay has to come after it, as it reads that note and swaps the prefab or
 * reports the object as gone. The groups hold pointers into the caller's vector, so it must not
 * grow or shrink during a run.
 */
#include "saves/island_decay.h"

#include "common/scene/managers.h"
#include "common/units/util.h"
#include "platform/stats/stats.h"
#include "saves/campaign_save_data.h"

namespace {

using Group = std::vector<ObjectData*>;

constexpr int kHuntersWhoStay = 2;

float XOf(const ObjectData* object) { return object->localPosition.x; }

std::string_view FileName(std::string_view path) { return path.substr(path.find_last_of("/\\") + 1); }

// Rounds up and stops at two: 7 becomes 4, then 2, then 2 again. For 0 or 1 hunter the answer is
// more than there are, and then none is taken.
int HalveHunters(int count) { return std::max((count + 1) / 2, kHuntersWhoStay); }

/// One spending of fodder. Each Spend answers whether the fodder is used up, which ends it.
class Distribution {
 public:
  Distribution(double fodder, const IslandDecay::Options& options) : _fodder(fodder), _options(options) {}

  bool Run(double departure, double arrival, int land, std::vector<ObjectData>& objects) {
    const bool decays = CountFodder(departure, arrival, land);
    if (decays) {
      SortIntoGroups(objects);
      Spend();
    }
    Note("END DECAY\nUnspent decay fodder: {0:0.00} days", _fodder);
    return decays;
  }

 private:
  template <class... Args>
  void Note(std::string_view pattern, const Args&... args) const {
    if (_options.log) *_options.log += Format(pattern, args...);
  }

  bool CountFodder(double departure, double arrival, int land) {
    const CampaignSaveData* campaign = CampaignSaveData::current();
    const bool isOverridden = campaign && campaign->overrideDecayProps;
    Note(
        "START DECAY! (Log below. Configure via the Decay Inspector in the Dominion menu or the debug tools "
        "in-game.)\n\n");
    Note(isOverridden ? "Configuration overridden for this campaign.\n\n"
                      : "Configuration NOT overridden for this campaign.\n\n");
    if (!(isOverridden ? campaign->decayProps : DecayConfiguration::Inst()->props).enabled && !_options.forceEnable) {
      Note("DECAY IS DISABLED!\n\n");
      return false;
    }

    const int reduction = DecayConfiguration::GetLandReduction(land);
    Note("Day of departure: {0:0.00}\nDay of arrival: {1:0.00}\n\n", departure, arrival);
    Note("Decay fodder: {0:0.00} days\n\n", _fodder);
    Note("Land {0} deducts {1} days\n", land, reduction);
    // Ten days away with a reduction of 3 leave 7. Two days leave exactly 0.0 because of the
    // clamp, so the comparison below holds and nothing decays.
    _fodder = std::max(0.0, _fodder - reduction);
    if (_fodder == 0.0) return false;

    if (_options.incrementStats) {
      Managers::Inst()->stats->SetStat(Stat::decayDays, static_cast<float>(std::ceil(_fodder)));
      Managers::Inst()->stats->SetStat(Stat::WreckedWallsRecovered, 0.f);
    }
    Note("Decay fodder: {0:0.00} days\n\n", _fodder);
    return true;
  }

  void SortIntoGroups(std::vector<ObjectData>& objects) {
    using enum DecayHint;
    for (ObjectData& object : objects) _groups[object.decayHint].push_back(&object);
    if (!_groups[Castle].empty()) _castleX = XOf(_groups[Castle].back());
    Note("Found castle at x:{0:0.00}\n\n", _castleX);
    for (const DecayHint hint : {Wall, Hunter, Citizen, Squire, Catapult, Pikeman, DeleteOnDecay})
      LogCountAndXRange(hint);
    Note("\n");
    // From the greatest x to the least. Squires and catapults are spent from the front of this
    // order, hunters from the back.
    for (const DecayHint hint : {Squire, Catapult, Hunter})
      std::ranges::stable_sort(_groups[hint], std::greater(), XOf);
  }

  void LogCountAndXRange(DecayHint hint) {
    const Group& group = _groups[hint];
    if (group.empty()) return Note("{0} count: 0\n", hint);
    Note("{0} count: {1} (x:{2:0.00} - x:{3:0.00})\n", hint, group.size(), XOf(group.front()), XOf(group.back()));
  }

  // The || chain is the order of spending and ends at the first group that uses up the fodder.
  // Objects marked DeleteOnDecay cost none, so all of them decay.
  bool Spend() {
    return SpendOn(DecayHint::DeleteOnDecay) || SpendOn(DecayHint::Squire) || SpendOn(DecayHint::Catapult) ||
           (_groups[DecayHint::Wall].empty() ? SpendWithoutWalls() : SpendOnWalls());
  }

  bool SpendOn(DecayHint hint) {
    return std::ranges::any_of(_groups[hint], [this](ObjectData* object) { return ReceiveDecay(*object); });
  }

  /// Each wall that falls takes its share of the citizens with it, and half of the hunters that are left.
  bool SpendOnWalls() {
    Group& walls = _groups[DecayHint::Wall];
    Group& citizens = _groups[DecayHint::Citizen];
    // Sorted before the shuffle, so that, ties aside, the outcome depends on the positions and the
    // random numbers and not on the order of the list.
    std::ranges::stable_sort(citizens, {}, XOf);
    Util::Shuffle(citizens);
    // The wall farthest from the castle comes first, on whichever side it stands.
    std::ranges::stable_sort(walls, std::greater(),
                             [this](const ObjectData* wall) { return std::abs(XOf(wall) - _castleX); });

    // Fractions carry over: two walls and five citizens give a share of 2.5, so the first wall
    // takes two citizens and the second three.
    const float share = 1.f / static_cast<float>(walls.size()) * static_cast<float>(citizens.size());
    float citizensDue = 0.f;
    auto nextCitizen = citizens.begin();
    int hunterCursor = static_cast<int>(_groups[DecayHint::Hunter].size());
    int huntersKept = hunterCursor;
    for (ObjectData* wall : walls) {
      // When the fodder ends at this wall, its citizens and hunters are spared.
      if (ReceiveDecay(*wall)) return true;
      for (citizensDue += share; citizensDue >= 1.f && nextCitizen != citizens.end(); --citizensDue)
        ReceiveDecay(**nextCitizen++);
      huntersKept = HalveHunters(huntersKept);
      if (SpendOnHunters(--hunterCursor, huntersKept)) return true;
    }
    return false;
  }

  bool SpendWithoutWalls() {
    const Group& lighthouses = _groups[DecayHint::Lighthouse];
    if (!lighthouses.empty() && ReceiveDecay(*lighthouses.back())) {
      if (_options.incrementStats) Managers::Inst()->stats->Decrement(Stat::NumLighthouses);
      return true;
    }
    const int hunterCount = static_cast<int>(_groups[DecayHint::Hunter].size());
    // Five hunters keep three: the cursor starts at index 4, and those at 4 and 3 decay if the
    // fodder lasts.
    int hunterCursor = hunterCount - 1;
    return SpendOn(DecayHint::Citizen) || SpendOnHunters(hunterCursor, HalveHunters(hunterCount));
  }

  bool SpendOnHunters(int& cursor, int keep) {
    for (; cursor >= keep; --cursor) {
      if (ReceiveDecay(*_groups[DecayHint::Hunter].at(cursor))) return true;
    }
    return false;
  }

  bool ReceiveDecay(ObjectData& object) {
    const bool resists = IslandDecay::HasDecayResistance(object.decayHint);
    // With 5 days of fodder and a resistance of 3, the object takes 3 and leaves 2; the next one
    // like it takes 2 and leaves exactly 0, which ends the spending. Kinds without resistance get
    // one day and cost nothing.
    const double days = resists ? std::min<double>(_fodder, object.decayResistanceDays) : 1.0;
    if (resists) _fodder = std::max(_fodder - days, 0.0);
    SetDecay(object, days);

    Note("Decayed {0} {1} ({2}) at x:{3:0.00}", FileName(object.prefabPath), object.uniqueID, object.decayHint,
         XOf(&object));
    if (days < 1.0) Note(" by {0:0.00}%", days * 100.0);
    if (!object.decayedVersionPrefabPath.empty()) Note(" into {0}", FileName(object.decayedVersionPrefabPath));
    Note("\n");
    if (resists) Note("Decay fodder: -{0:0.00} = {1:0.00} days\n", days, _fodder);
    Note("\n");
    return _fodder == 0.0;
  }

  /// The object comes back as its template has it, and keeps only its net id.
  static void SetDecay(ObjectData& object, double days) {
    object.daysOfDecay = days;
    // std::exchange empties the list before the loop starts, so writing to it inside does not
    // disturb the iteration. Partly decayed objects lose their components as well.
    for (ObjectData::ComponentData& entry : std::exchange(object.componentData2, {})) {
      if (entry.name == "CRPCStamp") object.componentData2 = {std::move(entry)};
    }
  }

  double _fodder;
  const IslandDecay::Options& _options;
  std::map<DecayHint, Group> _groups;
  float _castleX = 0.f;
};

}  // namespace

namespace IslandDecay {

bool DistributeDecay(double lastPlayedTimeDays, double arrivalTimeDays, int land, std::vector<ObjectData>& objects,
                     const Options& options) {
  return Distribution(arrivalTimeDays - lastPlayedTimeDays, options)
      .Run(lastPlayedTimeDays, arrivalTimeDays, land, objects);
}

bool ApplyDecay(ObjectData& object) {
  // Exact equality works because ReceiveDecay hands out the full resistance through std::min: 3 of
  // 3 days is fully decayed, 2 of 3 is not.
  const bool isFullyDecayed =
      object.decayResistanceDays > 0 ? object.daysOfDecay == object.decayResistanceDays : object.daysOfDecay > 0.0;
  if (!isFullyDecayed) return false;
  // True tells the caller that the object has nothing to turn into; the other outcomes answer
  // false.
  if (object.decayedVersionPrefabPath.empty()) return true;
  object.prefabPath = object.decayedVersionPrefabPath;
  return false;
}

bool HasDecayResistance(DecayHint hint) {
  using enum DecayHint;
  return hint == Wall || hint == Hunter || hint == Squire || hint == Catapult || hint == Pikeman || hint == Lighthouse;
}

}  // namespace IslandDecay
