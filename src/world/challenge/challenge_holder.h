#pragma once

#include "engine/engine.h"
#include "services/text/filtered_loc_id.h"
#include "world/challenge/challenge_rank.h"

class ChallengeData;
class Material;
class Sprite;

struct ChallengeRankConfig {
  ChallengeRank rank = ChallengeRank::None;
  Ref<Sprite> rankIcon, rankButtonIcon;
  FilteredLocID rankAccomplishmentLocIDRank;
  Color crownColor;
};

/// All the challenges by id, and the looks of their ranks.
class ChallengeHolder : public Component {
 public:
  static constexpr std::string_view CHALLENGES_PATH = "Challenges";
  static constexpr int DIRE_CURSED_TRAVEL_DAYS_REQUIREMENT = 10;
  static constexpr int DIRE_CURSED_LANDS_VISITED_REQUIREMENT = 1;

  static Ref<ChallengeHolder> Inst();

  /// The check for an id from a save or a peer.
  bool IsKnownChallenge(int id) const;
  /// None, with an error, for an unknown id.
  Ref<ChallengeData> ChallengeDataForID(int id) const;
  void LoadChallengeData();

  /// A generated challenge, which stands in for the asset of its id and is destroyed when it is replaced.
  void SetChallengeDataOverride(Ref<ChallengeData> data);
  void RestoreChallengeDataOverride();

  ChallengeRankConfig GetConfigForChallengeRank(ChallengeRank rank) const;
  /// Colours the crowns by the ranks reached, or gold outside challenges.
  void UpdateCrownMaterial();
  /// What losing a cursed crown costs.
  void FlushAllCursedChallengeStats();

  void OnCreate() override;
  void OnDestroy() override;

  OrderedMap<int, Ref<ChallengeData>> challenges;  ///< The available ones first, in menu order.
  Ref<ChallengeData> challengeDataOverride;

  bool shouldShowHiddenChallenges = false;
  bool protectCursedChallenges = false;
  std::vector<ChallengeRankConfig> rankConfigs;
  Ref<Material> crownMaterialP1, crownMaterialP2;

  Ref<Sprite> smallMultiplayerIcon, smallSinglePlayerIcon, largeMultiplayerIcon, largeSinglePlayerIcon;
  FilteredLocID singlePlayerlocIdPlayer, multiplayerlocIdPlayer;

 private:
  static inline Ref<ChallengeHolder> inst;
};
