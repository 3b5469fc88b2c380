/*
 * Chooses the statistics for the two victory panels, reads their current values and pairs each
 * with its row.
 */
#include "flow/run/victory_stats.h"

#include "common/scene/managers.h"
#include "platform/stats/stats.h"

namespace VictoryStats {

const Set reign = {Stat::Day, Stat::KilledEnemies, Stat::Reign, Stat::CoinsSpent, Stat::NumberOfGamesStarted};

Set Subjects(Stat soldiers) { return {Stat::Archers, Stat::Farmers, Stat::Knights, Stat::Workers, soldiers}; }

// Index 3 gives Berserkers and 1 gives Ninjas; any other index, such as 0 or 2, gives Pikemen.
Stat SoldiersOfBiome(int biomeIndex) {
  return biomeIndex == 3 ? Stat::Berserkers : biomeIndex == 1 ? Stat::Ninjas : Stat::Pikemen;
}

Values Read(const Set& set) {
  Values values;
  std::ranges::transform(set, values.begin(), [](Stat stat) {
    // Reigns are stored counting from 0, so only that statistic is raised by one.
    return Managers::Inst()->stats->GetStat(stat) + (stat == Stat::Reign ? 1.f : 0.f);
  });
  return values;
}

StatsPanel::StatSet Panel(const Set& set, const Values& values) {
  StatsPanel::StatSet panel;
  for (int row = 0; row < StatsPanel::RowCount; ++row) panel.Set(row, set[row], values[row]);
  return panel;
}

}  // namespace VictoryStats
