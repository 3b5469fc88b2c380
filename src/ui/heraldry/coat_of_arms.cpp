/*
 * Draws, steps, parses and sends coats of arms, and finds their sprites in a biome's art. The
 * words of one biome's patterns and emblems are kept in lists shared by all coats; a background
 * step, a sprite look-up or a parse fills them if they are not known yet. A coat itself holds
 * indices and colours, not art. An index may lie outside its list until Pick wraps it and stores
 * the result, which is why the sprite getters are not const.
 */
#include "ui/heraldry/coat_of_arms.h"

#include "common/color/color_functions.h"
#include "common/maths/mathf_x.h"
#include "engine/core/utf8.h"
#include "net/byte_buffer.h"
#include "saves/campaign_save_data.h"
#include "ui/heraldry/biome_shield_data.h"
#include "ui/heraldry/blazon.h"
#include "world/biome/biome_holder.h"

REFLECT(CoatOfArms) {
  FIELD(patternIndex);
  FIELD(primaryColor);
  FIELD(secondaryColor);
  FIELD(emblemColor);
  FIELD(emblemIndex);
  FIELD(randomlyGenerated);
}

namespace {

constexpr float LeastContrast = 0.3f;
constexpr int ContrastAttempts = 20;
constexpr int EmblemColourCandidates = 4;

// The words of one biome's art, in lower case, each once, in the place of its first use in the biome's list.
std::vector<std::string> _patterns;
std::vector<std::string> _emblems;
bool _initialized = false;

int CurrentBiome() { return CampaignSaveData::current()->biomeIndex; }

// Keeps one word for each piece of art, repeats included, so that a word's place is also the art's
// index. IndexOf relies on this.
template <class Art>
std::vector<std::string> WordsOf(const std::vector<Art>& list) {
  std::vector<std::string> words;
  for (const Art& art : list) words.push_back(Utf8::ToLower(art.description));
  return words;
}

template <class Art>
std::vector<std::string> DistinctWordsOf(const std::vector<Art>& list) {
  std::vector<std::string> words;
  for (std::string& word : WordsOf(list)) {
    if (std::ranges::find(words, word) == words.end()) words.push_back(std::move(word));
  }
  return words;
}

// Gives the place in the full list, not among the distinct words: in lion, bear, lion, boar, the
// word boar gives 3. A repeated word gives its first place.
template <class Art>
std::optional<int> IndexOf(const std::vector<Art>& list, const std::string& word) {
  const std::vector<std::string> words = WordsOf(list);
  const auto found = std::ranges::find(words, word);
  return found == words.end() ? std::nullopt : std::optional(static_cast<int>(found - words.begin()));
}

/// Wraps the index around the list for good.
template <class Art>
Ref<Sprite> Pick(const std::vector<Art>& list, int& index) {
  // An empty list has nothing to wrap around, so the index stays as it was.
  if (list.empty()) return nullptr;
  // This writes to the caller's own index: 7 in a list of five becomes 2 and stays 2.
  index = MathfX::Wrap(index, static_cast<int>(list.size()));
  return list[index].sprite;
}

// Passing an end leads to the other one: with a count of 5, 4 stepped by 1 gives 0, and 0 stepped
// by -1 gives 4. An index not yet wrapped is not reduced by remainder: 1000 gives 0 in either
// direction.
int Stepped(int index, int step, int count) {
  const int next = index + step;
  return next < 0 ? count - 1 : next >= count ? 0 : next;
}

Color DrawContrastTo(Color primary) {
  for (int draws = 1;; ++draws) {
    const Color drawn = ColorFunctions::RandomBannerColor(false, true);
    // The first 20 draws are held against LeastContrast. The 21st is returned untested, so the
    // loop ends even when no draw is far enough from `primary`.
    if (draws > ContrastAttempts) {
      Log::Warning("Could not find a contrasting color after 20 attempts.");
      return drawn;
    }
    if (ColorFunctions::ColorDistance(primary, drawn) >= LeastContrast) return drawn;
  }
}

Color DrawContrastTo(Color primary, Color secondary) {
  Color best = primary;
  float bestScore = 0.f;
  for (int draws = 0; draws < EmblemColourCandidates; ++draws) {
    const Color drawn = ColorFunctions::RandomBannerColor(false, true);
    // The product favours a colour that is clear of both: distances of 0.5 and 0.4 score 0.2 and
    // beat 0.9 and 0.1, which score 0.09. A draw equal to either colour scores 0 and is never
    // taken.
    const float score = ColorFunctions::ColorDistance(primary, drawn) * ColorFunctions::ColorDistance(secondary, drawn);
    if (score <= bestScore) continue;
    best = drawn;
    bestScore = score;
  }
  return best;
}

}  // namespace

CoatOfArms::CoatOfArms(Color primaryColor, Color secondaryColor, Color emblemColor, int patternIndex, int emblemIndex,
                       bool random)
    : patternIndex(patternIndex),
      primaryColor(primaryColor),
      secondaryColor(secondaryColor),
      emblemColor(emblemColor),
      emblemIndex(emblemIndex),
      randomlyGenerated(random) {}

void CoatOfArms::Randomize(bool restrictHueAndSaturation) {
  randomlyGenerated = true;
  RandomisePrimaryColour(restrictHueAndSaturation);
  // The order matters: the second colour is measured against the new primary, and the emblem's
  // against both.
  secondaryColor = DrawContrastTo(primaryColor);
  emblemColor = DrawContrastTo(primaryColor, secondaryColor);

  // Until the words are known, the lengths of the lists are not known here either, so the indices
  // are drawn from the whole range and left for Pick to wrap.
  constexpr int any = std::numeric_limits<int>::max();
  patternIndex = Random::Range(0, _initialized ? static_cast<int>(_patterns.size()) : any);
  emblemIndex = Random::Range(0, _initialized ? static_cast<int>(_emblems.size()) - 1 : any);
  // The drawn index may be that of an emblem without includeRandomly; stepping on looks for one
  // that has it.
  if (_initialized) NextEmblem();
}

void CoatOfArms::RandomisePrimaryColour(bool restrictHueAndSaturation) {
  primaryColor = ColorFunctions::RandomBannerColor(true, restrictHueAndSaturation);
}

void CoatOfArms::RandomiseSecondaryColour(bool restrictHueAndSaturation) {
  secondaryColor = ColorFunctions::RandomBannerColor(true, restrictHueAndSaturation);
}

void CoatOfArms::RandomiseEmblemColour(bool restrictHueAndSaturation) {
  emblemColor = ColorFunctions::RandomBannerColor(true, restrictHueAndSaturation);
}

void CoatOfArms::Override(Color primary, Color secondary, Color emblem) {
  primaryColor = primary;
  secondaryColor = secondary;
  emblemColor = emblem;
}

void CoatOfArms::StepBackground(int step) {
  InitCacheAndParser(CurrentBiome());
  patternIndex = Stepped(patternIndex, step, static_cast<int>(_patterns.size()));
}

void CoatOfArms::StepEmblem(int step) {
  const std::vector<BannerEmblem>& emblems = BiomeHolder::Inst()->GetBannerEmblems(CurrentBiome());
  // The length of the list bounds the search, so it also ends when no emblem has includeRandomly.
  for (size_t tried = 0; tried < emblems.size(); ++tried) {
    emblemIndex = Stepped(emblemIndex, step, static_cast<int>(emblems.size()));
    if (emblems[emblemIndex].includeRandomly) return;
  }
}

Ref<Sprite> CoatOfArms::GetBannerSprite(int biomeIndex, bool isSmall) {
  InitCacheAndParser(biomeIndex);
  const Ref<BiomeHolder> biomes = BiomeHolder::Inst();
  return Pick(isSmall ? biomes->GetBannerPatternsSmall(biomeIndex) : biomes->GetBannerPatterns(biomeIndex),
              patternIndex);
}

Ref<Sprite> CoatOfArms::GetBannerSprite(bool isSmall) { return GetBannerSprite(CurrentBiome(), isSmall); }

Ref<Sprite> CoatOfArms::GetEmblemSprite(int biomeIndex) {
  InitCacheAndParser(biomeIndex);
  return Pick(BiomeHolder::Inst()->GetBannerEmblems(biomeIndex), emblemIndex);
}

Ref<Sprite> CoatOfArms::GetEmblemSprite() { return GetEmblemSprite(CurrentBiome()); }

void CoatOfArms::InitCacheAndParser(int biomeIndex) {
  if (!_initialized) RefreshCoatOfArms(biomeIndex);
}

void CoatOfArms::RefreshCoatOfArms(int biomeIndex) {
  const Ref<BiomeHolder> biomes = BiomeHolder::Inst();
  _emblems = DistinctWordsOf(biomes->GetBannerEmblems(biomeIndex));
  _patterns = DistinctWordsOf(biomes->GetBannerPatterns(biomeIndex));
  _initialized = true;
}

std::optional<CoatOfArms> CoatOfArms::ParseBlazon(std::string_view blazon) {
  InitCacheAndParser(CurrentBiome());
  std::string text = Utf8::ToLower(blazon);
  // Commas carry no meaning, so a blazon reads the same with or without them.
  std::erase(text, ',');
  const std::optional<Blazon> words = Blazon::Find(text, _patterns, _emblems);
  if (!words) return std::nullopt;

  const std::optional<int> pattern = IndexOf(BiomeHolder::Inst()->GetBannerPatterns(CurrentBiome()), words->pattern);
  const std::optional<int> emblem = IndexOf(BiomeHolder::Inst()->GetBannerEmblems(CurrentBiome()), words->emblem);
  // The known words may be those of another biome. A word that the current biome's list lacks has
  // no index, and then there is no coat of arms.
  if (!pattern || !emblem) return std::nullopt;
  using ColorFunctions::HexToColor;
  return CoatOfArms(HexToColor(words->fieldColour), HexToColor(words->secondColour), HexToColor(words->emblemColour),
                    *pattern, *emblem, false);
}

void CoatOfArms::WriteDatastream() const {
  // ReadFromDatastream must take the values in this same order. `randomlyGenerated` is not sent,
  // so the reading object keeps its own.
  ByteBuffer::Write(patternIndex, emblemIndex, Color(primaryColor), Color(secondaryColor), Color(emblemColor));
}

void CoatOfArms::ReadFromDatastream() {
  Color primary, secondary, emblem;
  ByteBuffer::ReadInto(patternIndex, emblemIndex, primary, secondary, emblem);
  Override(primary, secondary, emblem);
  CampaignSaveData::current()->setCoatOfArms(*this);
}
