#pragma once

#include "engine/engine.h"

/// How far the campaign has come: from its record on the host, and from what the host last sent on a client.
class ProgressHelper : public Component {
 public:
  int CurrentLand() const;
  int FurthestLand() const;
  bool IsLandSecured(int testLand) const;
  int NumIslandsCompleted() const;
  bool AreAllLandsComplete() const;

  void OnCreate() override;

  int overrideFurthestLand = -1;
  int overrideCurrentLand = -1;
  std::vector<bool> securedIslands;
};
