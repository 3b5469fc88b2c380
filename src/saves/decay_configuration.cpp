/*
 * Gives each land its days of grace and works out the loss penalty of a new decay configuration.
 */
#include "saves/decay_configuration.h"

#include "common/scene/managers.h"
#include "realm/director.h"

REFLECT(DecayConfiguration::Properties) {
  FIELD(enabled);
  FIELD(lossPenaltyDays);
}

REFLECT(DecayConfiguration, Asset) { FIELD(props); }

int DecayConfiguration::GetLandReduction(int land) {
  constexpr std::array kDaysByLand{20, 15, 10};
  // Land 0 bears 20 days, land 1 bears 15, and any other number 10.
  return land == 0 || land == 1 ? kDaysByLand[land] : kDaysByLand.back();
}

DecayConfiguration::DecayConfiguration() {
  constexpr float kMostPenaltyDays = 100.f;
  // Without managers or a director, the penalty stays at its default.
  const Ref<Managers> managers = Managers::InstExists() ? Managers::Inst() : nullptr;
  if (const Ref<Director> director = managers ? managers->director : nullptr) {
    const int reignOnIsland = director->TotalDaysInReign() - director->firstVisitInReign();
    props.lossPenaltyDays = std::min(kMostPenaltyDays, 2.f * static_cast<float>(reignOnIsland));
  }
}
