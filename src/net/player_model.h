#pragma once

#include "engine/engine.h"

/// A monarch's looks, as they travel between the peers. The types are the values of the monarch's enumerations.
struct PlayerModel {
  Color skinColour;
  Color primaryColour;
  Color secondaryColour;
  Color emblemColour;
  int16_t monarchType = 0;
  int playerId = 0;
  int steedNetID = 0;
  int16_t steedType = 0;
  int16_t crownType = 0;
  int16_t rulerItemType = 0;

  void WriteDatastream() const;
  void ReadFromDatastream();
};
