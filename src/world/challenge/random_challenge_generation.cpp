/*
 * Makes a challenge from a base asset and a few small numbers, and packs those numbers into a text
 * from which the island can be built again. The daily path draws them from one seeded generator;
 * the other unpacks them from the text after checking its length, CRC and version. Both end in
 * Build, which works on copies. The order of the draws is part of the result, so moving one
 * changes what a seed gives.
 */
#include "world/challenge/random_challenge_generation.h"

#include "engine/os/calendar.h"
#include "engine/os/digest.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_data.h"
#include "world/counted_random.h"

namespace RandomChallengeGeneration {
namespace {

// The record is the four single bytes, the seed and a CRC of those eight, little-endian.
constexpr size_t SeedAt = 4, CrcAt = 8, RecordSize = 12;

// Lowest byte first: 0x12345678 goes in as 78 56 34 12, and WordAt reads it back the same way.
void Append(Bytes& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(value >> shift));
}

uint32_t WordAt(const Bytes& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < sizeof(value); ++i) value |= uint32_t(bytes.at(offset + i)) << (8 * i);
  return value;
}

// The pool is a copy that loses what is drawn, so one entry cannot go to both monarchs. From A, B,
// C, D the draws 1 and 1 give B, then C. It needs at least two entries.
template <class T>
std::vector<T> DrawOneEach(std::vector<T> pool, CountedRandom& random) {
  std::vector<T> drawn;
  for (int player = 0; player < 2; ++player) {
    const auto choice = pool.begin() + random.Next(0, int(pool.size()));
    drawn.push_back(*choice);
    pool.erase(choice);
  }
  return drawn;
}

int DrawBiome(const ChallengeData& base, CountedRandom& random) {
  const BiomeHolder& holder = *BiomeHolder::Inst();
  // Starts from the holder's list, so its order, not that of validBiomes, decides which biome a
  // draw means. At least one must remain after the filtering.
  std::vector<std::string> valid = holder.biomePathStrings;
  std::erase_if(valid, [&](const std::string& path) {
    return std::ranges::find(base.validBiomes, path) == base.validBiomes.end();
  });
  return holder.BiomeStringToType(valid.at(random.Next(0, int(valid.size()))));
}

const ChallengeData::BiomeLevelConfig* ChoicesIn(const ChallengeData& base, int biome) {
  const auto found = std::ranges::find(base.biomeLevelConfigs, Biomes(biome), &ChallengeData::BiomeLevelConfig::biome);
  return found == base.biomeLevelConfigs.end() ? nullptr : &*found;
}

Ref<ChallengeData> Build(Ref<ChallengeData> base, const RandomChallengeOptions& options, std::string optionsString) {
  const auto* choices = ChoicesIn(*base, options.biome);
  // Indexes from a text may not fit this base: with three islands 0 to 2 pass and 3 is refused.
  if (!choices || options.levelConfigIndex >= choices->levelConfigs.size() ||
      options.seasonConfigIndex >= choices->seasonConfigs.size()) {
    Log::Error("The challenge {0} has no island {1} with calendar {2} in biome {3}", base, options.levelConfigIndex,
               options.seasonConfigIndex, options.biome);
    return nullptr;
  }
  // The calendar is written into the island, so the shared config is copied first.
  const Ref<LevelConfig> island = Content::Copy(choices->levelConfigs[options.levelConfigIndex]);
  island->landCycleData = choices->seasonConfigs[options.seasonConfigIndex];

  const Ref<ChallengeData> challenge = Content::Copy(base);
  challenge->forceSelectBiomeIndex = options.biome;
  challenge->challengeSeed = options.seed;
  challenge->levelConfigs = {island};
  challenge->customChallengeDataOptionsString = std::move(optionsString);
  return challenge;
}

}  // namespace

// Stays the same for a whole day, so repeated calls that day make the same draws from the same
// base.
int GetDailySeed() { return Calendar::DaysSinceEpoch(Calendar::Now()); }

Ref<ChallengeData> GenerateDailyChallengeData(Ref<ChallengeData> baseChallengeData, bool multiplayer) {
  RandomChallengeOptions options{.seed = GetDailySeed()};
  // The biome takes the first draw; island and calendar take the second and third, or the fourth
  // and fifth where Ashfields or Frostreach draws for both monarchs in between.
  CountedRandom random(options.seed);
  options.biome = uint8_t(DrawBiome(*baseChallengeData, random));

  std::vector<RulerModel> models = baseChallengeData->startingPlayerModels;
  std::vector<ItemType> items = baseChallengeData->startingPlayerItemOfPower;
  if (Biomes(options.biome) == Biomes::Ashfields) {
    models = DrawOneEach<RulerModel>({RulerModel::Osric, RulerModel::Kageru, RulerModel::Ysolde, RulerModel::Varkon},
                                     random);
  } else if (Biomes(options.biome) == Biomes::Frostreach) {
    items = DrawOneEach<ItemType>({ItemType::ThorItem, ItemType::LokiItem, ItemType::HelItem, ItemType::HeimdalItem},
                                  random);
  }
  if (const auto* choices = ChoicesIn(*baseChallengeData, options.biome)) {
    options.levelConfigIndex = uint8_t(random.Next(0, int(choices->levelConfigs.size())));
    options.seasonConfigIndex = uint8_t(random.Next(0, int(choices->seasonConfigs.size())));
  }

  const Ref<ChallengeData> challenge = Build(baseChallengeData, options, convertToOptionsString(options));
  if (!challenge) return nullptr;
  challenge->startingPlayerModels = models;
  challenge->startingPlayerItemOfPower = items;
  if (!multiplayer) return challenge;
  for (const LevelGroupCount& forTwo : challenge->multiplayerLevelConfigOverrides) {
    // Replaces the count of a group that the island has and adds no group; the island is Build's
    // copy, so the asset keeps its own counts.
    if (IntRange* count = challenge->levelConfigs.front()->groupCounts.Find(forTwo.group)) *count = forTwo.count;
  }
  return challenge;
}

// The text holds no models, items or group counts, so these stay as the assets have them.
Ref<ChallengeData> GenerateFromOptionsString(Ref<ChallengeData> baseChallengeData, const std::string& optionsString) {
  const auto options = ConvertFromOptionsString(optionsString);
  return options ? Build(baseChallengeData, *options, optionsString) : nullptr;
}

std::string convertToOptionsString(const RandomChallengeOptions& options) {
  Bytes bytes{randomChallengeOptionsVersion, options.biome, options.levelConfigIndex, options.seasonConfigIndex};
  Append(bytes, uint32_t(options.seed));
  // The CRC is worked out before Append adds it, so it covers the first eight bytes; the twelve
  // make 16 Base64 characters.
  Append(bytes, Digest::Crc32(bytes));
  return Digest::ToBase64(bytes);
}

std::optional<RandomChallengeOptions> ConvertFromOptionsString(const std::string& optionsString) {
  const std::optional<Bytes> bytes = Digest::FromBase64(optionsString);
  if (!bytes || bytes->size() < RecordSize) {
    Log::Error("Failed parsing challenge options string! Reason: {0}", bytes ? "it is too short" : "it is not Base64");
    return std::nullopt;
  }
  if (bytes->size() != RecordSize || Digest::Crc32(ByteView(*bytes).first(CrcAt)) != WordAt(*bytes, CrcAt)) {
    Log::Error("Invalid crc in challenge options!");
    return std::nullopt;
  }
  // Filled by position, so the struct's fields must keep the record's order. A seed of -1 is
  // stored as FF FF FF FF and comes back as -1.
  const RandomChallengeOptions options{
      (*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3], int32_t(WordAt(*bytes, SeedAt)), WordAt(*bytes, CrcAt)};
  if (options.version != randomChallengeOptionsVersion) {
    Log::Error("Invalid version in challenge options! Ours: {0} Options: {1}", randomChallengeOptionsVersion,
               options.version);
    return std::nullopt;
  }
  return options;
}

std::optional<int> GetSeedFromOptionsString(const std::string& optionsString) {
  // No text means no seed and is no error; a bad one is logged both by the conversion and below.
  if (optionsString.empty()) return std::nullopt;
  if (const auto options = ConvertFromOptionsString(optionsString)) return options->seed;
  Log::Error("Faild to get seed from optionsString!");
  return std::nullopt;
}

}  // namespace RandomChallengeGeneration
