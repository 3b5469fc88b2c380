#pragma once

#include "citizens/pets/dog_status.h"
#include "common/color/serializable_color.h"
#include "economy/hermits/hermit_type.h"
#include "economy/statues/deity.h"
#include "enemies/enemy_type.h"
#include "engine/engine.h"
#include "monarch/player_types.h"
#include "monarch/steeds/steed_type.h"
#include "powers/items/item_type.h"
#include "realm/technology_age.h"

// The parts of a campaign's record. Their names, misspelt ones included, are file format.

struct PlayerAppearence {
  /// Throws Json::Error for a ruler or an item that does not exist.
  void Validate() const;

  RulerModel model = RulerModel::None;
  RulerHat hat{};
  ItemType rulerItem = ItemType::None;
  SerializableColor skinColor;
  SerializableColor primaryColor;
  SerializableColor secondaryColor;
  SerializableColor emblemColor;
};

/// What the map shows of one land.
struct LandMapData {
  int gems = 0;
  int portals = 0;
  double lastPlayedTimeDays = 0.0;
  TechnologyAge lighthouseTech = TechnologyAge::None;
  TechnologyAge keepTech = TechnologyAge::None;
  bool caveDestroyed = false;
};

/// A reign as the map and the timeline show it: the one being played, or one that was lost.
struct PreviousReignInfo {
  /// Takes stock of the land that is being played.
  void UpdateCurrentLandInfo();
  /// Gives the status lists their full lengths, so that one from a file or a peer can be indexed by type.
  void PadStatuses();
  /// The same, and throws Json::Error for a ruler or a land that cannot exist.
  void RepairAfterLoad();

  bool isCurrent = false;
  PlayerAppearence playerAppearance;
  EnemyType crownStolenBy{};
  bool crownLostInExplosion = false;
  int daysSurvived = 0;
  int furthestUnlockedLand = 0;
  bool boatConstructed = false;
  int currentLand = 0;
  TechnologyAge furthestUnlockedTech = TechnologyAge::None;
  DogStatus dogStatus;
  std::vector<DeityStatus> deityStatuses;
  std::vector<HermitStatus> hermitStatuses;
  std::vector<SteedStatus> steedStatuses;
  std::vector<RulerStatus> rulerStatuses;
  std::vector<ItemStatus> itemOfPowerStatuses;
  std::vector<LandMapData> landData;  ///< By land.
};

enum class CarryForwardToolType { None = 0, Shield = 1 };

/// What sails to the next island.
struct CarryForward {
  bool present = false;  ///< A voyage is under way.
  int coins1 = 0, coins2 = 0;
  int gems1 = 0, gems2 = 0;
  int numPikeman = 0;
  int numFarmers = 0;
  bool crownedP1 = false, crownedP2 = false;
  std::vector<int> numArchers, numWorkers;  ///< The CarryForwardToolType of each.
  std::vector<int> knightCoinCounts, squireCoinCounts;
};
