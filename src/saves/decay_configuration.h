#pragma once

#include "engine/engine.h"

/// Whether islands decay while they are not visited, and by how much after a lost reign.
class DecayConfiguration : public Asset {
 public:
  struct Properties {
    bool enabled = true;
    float lossPenaltyDays = 100.f;  ///< Added to the campaign's clock when a reign is lost.

    void CopyTo(Properties& destination) const { destination = *this; }
  };

  /// A new one takes twice the days of the reign on this island so far, up to 100, as its loss penalty.
  DecayConfiguration();

  static Ref<DecayConfiguration> Inst() { return Content::Load<DecayConfiguration>("Data/DecayConfiguration"); }
  static Ref<DecayConfiguration> Preload() { return Inst(); }
  /// The days of absence that a land bears without any decay.
  static int GetLandReduction(int land);

  Properties props;
};
