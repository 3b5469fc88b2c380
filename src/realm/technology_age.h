#pragma once

/// The era of walls, upgrades and the background palisade.
enum class TechnologyAge { None = 0, Wood = 1, Stone = 2, Iron = 3 };
