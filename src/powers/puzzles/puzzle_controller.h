#pragma once

#include "net/rpcable.h"
#include "saves/persistent.h"

class IPuzzleShard;

/// The root of a god's puzzle, whose pieces lie below it. It judges the pieces and saves them with itself. Both peers
/// run every payment into a piece, so each comes to the solution by itself.
class PuzzleController : public Component, public Persistent::IBehaviour, public IRPCable {
 public:
  /// The numbers are in the saves.
  enum class Progress { NotSolved, Solved, RewardTaken };

  /// Tells each piece whether it is right, and solves the puzzle when all are.
  void CheckIfSolved();
  bool AreAllShardsInteractable() const;

  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;

  Progress State = Progress::NotSolved;

  /// The pieces of one class, in the order of the hierarchy, on which the saves rely.
  template <class Shard>
  std::vector<Ref<Shard>> ShardsOf() const {
    std::vector<Ref<Shard>> shards;
    for (const auto& shard : puzzleShards) {
      if (const Ref<Shard> match = shard.template As<Shard>()) shards.push_back(match);
    }
    return shards;
  }

 protected:
  /// With `forceAnimationEnd` the pieces skip their celebration, as after a load.
  void ShowSolved(bool forceAnimationEnd);
  /// From a save, where a number that names no progress counts as none.
  void RestoreState(int state);

  template <class Pillar, class Data>
  void SavePillars(std::vector<Data>& records) const {
    for (const Ref<Pillar>& pillar : ShardsOf<Pillar>()) records.push_back(pillar->RetrieveData());
  }
  /// Pillars that the save has no record for stay as they start.
  template <class Pillar, class Data>
  void LoadPillars(const std::vector<Data>& records) const {
    const std::vector<Ref<Pillar>> pillars = ShardsOf<Pillar>();
    for (size_t i = 0; i < std::min(pillars.size(), records.size()); ++i) pillars[i]->ApplyData(records[i]);
  }

 private:
  std::vector<Ref<IPuzzleShard>> puzzleShards;
};
