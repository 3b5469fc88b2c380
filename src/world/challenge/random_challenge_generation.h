#pragma once

#include "engine/engine.h"
#include "world/biome/biomes.h"

class ChallengeData;

/// Challenges that are generated instead of authored, and the short checked text from which one can be rebuilt.
/// The assets that these functions make belong to the caller, who hands them to the challenge holder.
namespace RandomChallengeGeneration {

inline constexpr uint8_t randomChallengeOptionsVersion = 2;

/// Switches of the developer overlay, which the generator does not consult.
inline bool debugForceDailyReseed = false;
inline Biomes debugForceDailyBiome = Biomes::Invalid;

struct RandomChallengeOptions {
  uint8_t version = randomChallengeOptionsVersion;
  uint8_t biome = 0;
  uint8_t levelConfigIndex = 0;
  uint8_t seasonConfigIndex = 0;
  int32_t seed = 0;
  uint32_t crc = 0;  ///< Of the eight bytes above. Writing computes it afresh.
};

/// Days since 1970 in UTC, so that everybody has the same island on one day.
int GetDailySeed();
Ref<ChallengeData> GenerateDailyChallengeData(Ref<ChallengeData> baseChallengeData, bool multiplayer);
/// None, with an error, for a text that is not valid or names something that the base lacks.
Ref<ChallengeData> GenerateFromOptionsString(Ref<ChallengeData> baseChallengeData, const std::string& optionsString);

std::string convertToOptionsString(const RandomChallengeOptions& options);
/// Both log why a text is not valid.
std::optional<RandomChallengeOptions> ConvertFromOptionsString(const std::string& optionsString);
std::optional<int> GetSeedFromOptionsString(const std::string& optionsString);

}  // namespace RandomChallengeGeneration
