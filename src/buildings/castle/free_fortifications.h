#pragma once

/// The castle's gifts: on the host, the nearest wall or tower on each side of `castleX`, if it is within `range`, is
/// raised to `level` free of charge.
namespace FreeFortifications {

void UpgradeWallsOrWrecks(float castleX, float range, int level);
void UpgradeTowers(float castleX, float range, int level);

}  // namespace FreeFortifications
