#pragma once

#include "common/color/serializable_color.h"
#include "engine/engine.h"

class Sprite;

/// A campaign's pattern, emblem and three colours. Changing one announces nothing: give it to the campaign for that.
class CoatOfArms {
 public:
  CoatOfArms() = default;
  CoatOfArms(Color primaryColor, Color secondaryColor, Color emblemColor, int patternIndex, int emblemIndex,
             bool random);

  /// The indices may be any number: they wrap around the biome's lists at the first look-up.
  int patternIndex = 0;
  SerializableColor primaryColor = Color::red;
  SerializableColor secondaryColor = Color::black;
  SerializableColor emblemColor = Color::white;
  int emblemIndex = 0;
  bool randomlyGenerated = false;

  /// Draws everything anew, in colours that stand out against each other.
  void Randomize(bool restrictHueAndSaturation);
  void RandomisePrimaryColour(bool restrictHueAndSaturation);
  void RandomiseSecondaryColour(bool restrictHueAndSaturation);
  void RandomiseEmblemColour(bool restrictHueAndSaturation);
  void Override(Color primary, Color secondary, Color emblem);
  void NextBackground() { StepBackground(1); }
  void PreviousBackground() { StepBackground(-1); }
  void NextEmblem() { StepEmblem(1); }
  void PreviousEmblem() { StepEmblem(-1); }

  // The art of a biome, or of the current campaign's.
  Ref<Sprite> GetBannerSprite(int biomeIndex, bool isSmall);
  Ref<Sprite> GetBannerSprite(bool isSmall);
  Ref<Sprite> GetEmblemSprite(int biomeIndex);
  Ref<Sprite> GetEmblemSprite();

  /// Learns the words of a biome's art, unless those of some biome are known already.
  static void InitCacheAndParser(int biomeIndex);
  static void RefreshCoatOfArms(int biomeIndex);
  /// None when the text holds no Blazon.
  static std::optional<CoatOfArms> ParseBlazon(std::string_view blazon);

  // Through the argument buffer of remote calls. What is read becomes the current campaign's coat of arms.
  void WriteDatastream() const;
  void ReadFromDatastream();

 private:
  void StepBackground(int step);
  void StepEmblem(int step);
};
