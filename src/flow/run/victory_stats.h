#pragma once

#include "ui/menu/stats_panel.h"

/// The two panels of statistics that are shown when an island's greed is defeated.
namespace VictoryStats {

using Set = std::array<Stat, StatsPanel::RowCount>;
using Values = std::array<float, StatsPanel::RowCount>;

extern const Set reign;
/// The last row counts the biome's own kind of soldier.
Set Subjects(Stat soldiers);
Stat SoldiersOfBiome(int biomeIndex);

/// As the panel shows them: the first reign is 1.
Values Read(const Set& set);
StatsPanel::StatSet Panel(const Set& set, const Values& values);

}  // namespace VictoryStats
