/*
 * Chooses an island's blocks and their order, all within the constructor. Each round picks a block
 * at random from the candidates, gives it a side and a signed position, and raises the group
 * counts, against which the next round judges the candidates again. A final sort by position turns
 * the picks into a row. Apart from a missing seed, the draws come from one counted generator, so
 * adding, dropping or reordering a draw changes the island that a seed yields.
 */
#include "world/level/level_layout.h"

#include "world/level/level_config.h"

namespace {

constexpr int SpreadTries = 10;

int ResolveSeed(const Ref<LevelConfig>& config, int desiredSeed) {
  // This runs in the first member initializer, so a null configuration throws before anything else
  // reads it.
  if (!config) throw TracedError("LevelConfig is null");
  if (desiredSeed != -1) return desiredSeed;
  Log::Info("No random seed specified, generating random...");
  return Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

}  // namespace

LevelLayout::LevelLayout(std::vector<Ref<LevelBlock>> availableBlocks, Ref<LevelConfig> config, int desiredSeed)
    : cachedRandomSeed(ResolveSeed(config, desiredSeed)),
      localRandCache(cachedRandomSeed),
      _config(config),
      blocks(std::move(availableBlocks)) {
  PlaceRequired();
  Log::Info("{0}: {1} REQUIRED blocks placed. Filled {2} / {3}", "LevelLayout", layout.size(), TotalWidth(),
            config->minLevelWidth);
  PlaceFiller();
  // Blocks are appended in the order they were chosen, and GetBlocks relies on this sort. Equal
  // positions keep the order of placing.
  std::ranges::stable_sort(layout, {}, &LevelBlockPlacement::position);
  Log::Info("{0}: {1}", "LevelLayout", Describe());
  Log::Info("level generated with randoms: {0}", localRandCache);
}

std::vector<Ref<LevelBlock>> LevelLayout::GetBlocks() const {
  std::vector<Ref<LevelBlock>> ordered;
  for (const LevelBlockPlacement& placement : layout) ordered.push_back(placement.block);
  return ordered;
}

int LevelLayout::TotalWidth() const {
  int width = 0;
  for (const LevelBlockPlacement& placement : layout) width += placement.block->GetWidth();
  return width;
}

void LevelLayout::PlaceRequired() {
  // The scores are taken afresh after each block, since AddBlock raises the counts that they
  // depend on. The loop ends once no block scores 1 or more.
  for (auto required = MostRequired(); !required.empty(); required = MostRequired()) AddBlock(Pick(required));
}

std::vector<Ref<LevelBlock>> LevelLayout::MostRequired() const {
  std::vector<Ref<LevelBlock>> required;
  // Starting at 1 keeps out blocks that are not required. Scores of 0, 1, 3, 2, 3 leave the two
  // blocks with 3: the first 3 clears the list, and the 2 is passed over.
  int highest = 1;
  for (const Ref<LevelBlock>& block : blocks) {
    const int score = block->RequiresPlace(*_config, _groupCounts);
    if (score > highest) required.clear();
    if (score >= highest) required.push_back(block);
    highest = std::max(highest, score);
  }
  return required;
}

void LevelLayout::PlaceFiller() {
  // The width is checked before each block, so the last may overshoot: at 390 of 400, a block of
  // 40 makes 430. Running out of options leaves a narrower island.
  while (TotalWidth() < _config->minLevelWidth) {
    std::vector<Ref<LevelBlock>> options = blocks;
    std::erase_if(options, [this](const Ref<LevelBlock>& block) { return !block->CanPlace(*_config, _groupCounts); });
    if (options.empty()) return Log::Warning("Level is not finished, but no blocks remaining");
    AddBlock(Pick(options));
  }
}

Ref<LevelBlock> LevelLayout::Pick(const std::vector<Ref<LevelBlock>>& options) {
  return options[localRandCache.Next(0, int(options.size()))];
}

void LevelLayout::AddBlock(Ref<LevelBlock> block) {
  // Side and position are settled before the block joins the layout, so they are weighed against
  // earlier copies alone.
  const Side side = ChooseSide(block, block->side);
  const float position = ChoosePosition(block, side);
  for (const LevelBlockGroup group : {block->groupOne, block->groupTwo, block->groupThree}) ++_groupCounts[group];
  if (!_config->caveless) AddCaveEnds(*block);
  layout.push_back({block, position});
}

// Placing a cliff also places each available block of the matching cave end group, without asking
// CanPlace. AddBlock leads back here for those, but their first group is no cliff, so the
// recursion stops there. The side is stored first, because a cave end may itself depend on it.
void LevelLayout::AddCaveEnds(const LevelBlock& cliff) {
  if (cliff.groupOne != LevelBlockGroup::CliffLeft && cliff.groupOne != LevelBlockGroup::CliffRight) return;
  cliffSide = cliff.groupOne == LevelBlockGroup::CliffLeft ? Side::Left : Side::Right;
  const LevelBlockGroup caveEnd =
      cliffSide == Side::Left ? LevelBlockGroup::CaveEndLeft : LevelBlockGroup::CaveEndRight;
  for (const Ref<LevelBlock>& block : blocks) {
    if (block->groupOne == caveEnd) AddBlock(block);
  }
}

Side LevelLayout::ChooseSide(Ref<LevelBlock> block, LevelBlockSide rule) {
  switch (rule) {
    case LevelBlockSide::Left: return Side::Left;
    case LevelBlockSide::Right: return Side::Right;
    case LevelBlockSide::CliffDependent:
      return _config->twoCliffs ? ChooseSide(block, LevelBlockSide::Distribute) : cliffSide;
    case LevelBlockSide::Distribute: {
      // Counts copies of this very block, not of its group. Copies at 0.2, 0.5 and -0.3 give a
      // surplus of 1, so the next goes left. A tie falls through to the draw.
      int surplusOnRight = 0;
      for (const float position : PositionsOf(block)) surplusOnRight += (position > 0.f) - (position < 0.f);
      if (surplusOnRight != 0) return surplusOnRight > 0 ? Side::Left : Side::Right;
      break;
    }
    case LevelBlockSide::Any: break;
  }
  // Five chances in nine for the left. Evening it out would change the island of every seed.
  return localRandCache.Next(0, 9) <= 4 ? Side::Left : Side::Right;
}

float LevelLayout::ChoosePosition(Ref<LevelBlock> block, Side side) {
  const auto draw = [&] { return localRandCache.RandomFloat(block->minDistance, block->maxDistance) * Sign(side); };
  float position = draw();
  const std::vector<float> taken = PositionsOf(block);
  if (!block->maximizeMutualDistance || taken.empty()) return position;

  // Keeps the candidate whose nearest copy is farthest away. With copies at 0.2 and 0.8, a
  // candidate at 0.3 has a clearance of 0.1 and one at 0.5 has 0.3, so 0.5 wins. The first
  // candidate always beats -1 and replaces the position drawn above.
  float bestClearance = -1.f;
  for (int attempt = 0; attempt < SpreadTries; ++attempt) {
    const float candidate = draw();
    float clearance = Mathf::MaxValue;
    for (const float other : taken) clearance = std::min(clearance, std::abs(candidate - other));
    if (clearance <= bestClearance) continue;
    bestClearance = clearance;
    position = candidate;
  }
  return position;
}

std::vector<float> LevelLayout::PositionsOf(Ref<LevelBlock> block) const {
  std::vector<float> positions;
  for (const LevelBlockPlacement& placement : layout) {
    if (placement.block == block) positions.push_back(placement.position);
  }
  return positions;
}

std::string LevelLayout::Describe() const {
  std::string text = Format("Generated Level (TOTAL WIDTH {0}): ", TotalWidth());
  for (const auto& [block, position] : layout) text += Format("\n{0:00} -- {1}", std::abs(position) * 100.f, block);
  return text;
}
