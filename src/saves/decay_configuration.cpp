#include "saves/decay_configuration.h"

REFLECT(DecayConfiguration::Properties) {
  FIELD(enabled);
  FIELD(lossPenaltyDays);
}

REFLECT(DecayConfiguration, Asset) { FIELD(props); }

int DecayConfiguration::GetLandReduction(int land) {
  constexpr std::array kDaysByLand{20, 15, 10};
  return land == 0 || land == 1 ? kDaysByLand[land] : kDaysByLand.back();
}
