// The options text of a generated challenge, which a host sends its client and a player may paste.
//
// The first byte chooses the form: the text as it comes, or the rest made into a record with a good check sum, so that
// the fields themselves are tried on a challenge's choices. What is read writes again as it was, and the challenge made
// from it is the one that it names.

#include "engine/engine.h"
#include "engine/os/digest.h"
#include "fuzz_support.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/random_challenge_generation.h"
#include "world/level/level_config.h"

namespace {

using namespace RandomChallengeGeneration;

// A challenge with islands to choose in two biomes.
Ref<ChallengeData> Base() {
  static const Ref<ChallengeData> base = [] {
    const Ref<ChallengeData> challenge = Content::Create<ChallengeData>();
    for (const Biomes biome : {Biomes(0), Biomes(2)}) {
      ChallengeData::BiomeLevelConfig& choices = challenge->biomeLevelConfigs.emplace_back();
      choices.biome = biome;
      choices.levelConfigs = {Content::Create<LevelConfig>(), Content::Create<LevelConfig>()};
      choices.seasonConfigs.resize(3);
    }
    return challenge;
  }();
  return base;
}

std::string WithGoodSum(ByteView fields) {
  Bytes record(fields.begin(), fields.end());
  record.resize(8);
  const uint32_t sum = Digest::Crc32(record);
  for (int shift = 0; shift < 32; shift += 8) record.push_back(uint8_t(sum >> shift));
  return Digest::ToBase64(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareForFuzzing();
  if (size == 0) return 0;
  const ByteView rest(data + 1, size - 1);
  const std::string text = data[0] & 1 ? WithGoodSum(rest) : std::string(AsText(rest));

  const std::optional<RandomChallengeOptions> options = ConvertFromOptionsString(text);
  if (GetSeedFromOptionsString(text) != (options ? std::optional(options->seed) : std::nullopt))
    Finding("the seed of an options text is read otherwise than its options");
  const Ref<ChallengeData> made = GenerateFromOptionsString(Base(), text);
  if (!options) return 0;

  const std::string again = convertToOptionsString(*options);
  const std::optional<RandomChallengeOptions> reread = ConvertFromOptionsString(again);
  if (!reread || reread->biome != options->biome || reread->levelConfigIndex != options->levelConfigIndex ||
      reread->seasonConfigIndex != options->seasonConfigIndex || reread->seed != options->seed) {
    Finding("options do not survive being written again");
  }
  if (made) {
    if (made->challengeSeed != options->seed || made->levelConfigs.size() != 1)
      Finding("the challenge made from options is not the one that they name");
    DestroyImmediate(made->levelConfigs[0]);
    DestroyImmediate(made);
  }
  return 0;
}
