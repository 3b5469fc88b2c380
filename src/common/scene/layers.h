/*
 * Gives each layer name one compile-time constant whose identifier and text are alike, so a
 * misspelt layer in code fails to compile instead of travelling on as a wrong string. As inline
 * constants they may be included by many source files and still have a single definition.
 */
#pragma once

/// The names of the layers that objects lie on. Layers decide what collides, what scans find and what cameras draw.
namespace Layers {

// These are pointers to characters: `==` between two of them compares addresses. Turn one side
// into a std::string or std::string_view to compare the text.
inline constexpr const char* Default = "Default";
inline constexpr const char* UI = "UI";
inline constexpr const char* MenuUI = "MenuUI";
inline constexpr const char* Player = "Player";
inline constexpr const char* Wildlife = "Wildlife";
inline constexpr const char* Citizens = "Citizens";
inline constexpr const char* Beggars = "Beggars";
inline constexpr const char* Projectiles = "Projectiles";
inline constexpr const char* CollideWithGround = "CollideWithGround";
inline constexpr const char* CollideWithObstacles = "CollideWithObstacles";
inline constexpr const char* CollideWithPlayerObstacles = "CollideWithPlayerObstacles";
inline constexpr const char* Obstacles = "Obstacles";
inline constexpr const char* Coins = "Coins";
inline constexpr const char* Tools = "Tools";
inline constexpr const char* Enemies = "Enemies";
inline constexpr const char* Debris1 = "Debris1";
inline constexpr const char* Debris2 = "Debris2";
inline constexpr const char* NotGrassable = "NotGrassable";
inline constexpr const char* Flammable = "Flammable";
inline constexpr const char* NotBuildable = "NotBuildable";
inline constexpr const char* NotFarmable = "NotFarmable";
inline constexpr const char* Forest = "Forest";
inline constexpr const char* ParallaxA = "ParallaxA";
inline constexpr const char* ParallaxB = "ParallaxB";

}  // namespace Layers
