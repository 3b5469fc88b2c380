#pragma once

#include "engine/engine.h"
#include "realm/season.h"

/// A colour that a look may set, or leave to the looks beneath it. In content, giving a colour enables it.
struct BlenderColor {
  void BlendTo(const BlenderColor& other, float weight) {
    if (enabled && other.enabled) value = Color::LerpUnclamped(value, other.value, weight);
  }

  bool enabled = false;
  Color value;
};

/// The same for a number.
struct BlenderFloat {
  void BlendTo(const BlenderFloat& other, float weight) {
    if (enabled && other.enabled) value = Mathf::Lerp(value, other.value, weight);
  }

  bool enabled = false;
  float value = 0.f;
};

/// One look of the world's atmosphere. Its name is its identity in saves and between peers.
class BlenderState : public Asset {
 public:
  /// A stack holds one settled look of each category.
  enum class Category { None, Weather, Forest, Cave, Retaliation };
  enum class PartOfDay { Dawn, Day, Evening, Night };
  enum class Weather {
    Clear = 1,
    Cloudy = 2,
    Foggy = 4,
    Overcast = 8,
    Fresh = 16,
    Precipitation = 32,
    HeavyPrecipitation = 64,
    First = 128,
    Dusty = 256,
    Thunderstorm = 512,
    AuroraBorealis = 1024
  };
  enum class ColorField {
    None,
    AmbientColor,
    AdditiveColor,
    HazeColor,
    FillTop,
    FillBottom,
    SkyTopColor,
    SkyBottomColor,
    WaterColor,
    SunTint,
    SunGlowColor,
    MoonTint,
    MoonGlowColor,
    CloudBaseColor,
    CloudHighlightColor,
    CloudStratusColor,
    FogColor,
    MistColor,
    SnowSheenColor,
    CloudFlashColor,
    AuroraBorealisTopColor,
    AuroraBorealisBottomColor
  };
  enum class FloatField {
    None,
    CloudDensity,
    CloudStratusDensity,
    FogDensity,
    MistDensity,
    IceFloeDensity,
    Stars,
    Rain,
    Snow,
    LightningStrikeProbability,
    LightningStrikeTickInterval,
    AuroraBorealisIntensity
  };

  void SetAllParamsEnabled(bool enabled);
  /// Moves every parameter that both enable towards the other's.
  void BlendTo(const BlenderState& other, float weight);
  /// Both throw for a field that names no parameter.
  Color Get(ColorField field) const;
  float Get(FloatField field) const;

  bool testOnly = false;  ///< Never chosen as weather.
  Category category = Category::None;
  PartOfDay partOfDay = PartOfDay::Dawn;
  Weather weather = Weather::Clear;
  Season season{};

  BlenderColor ambientColor, additiveColor;
  BlenderColor hazeColor;            ///< What distance fades things into.
  BlenderColor fillTop, fillBottom;  ///< The gloom behind a forest or a cave.
  BlenderColor skyTopColor, skyBottomColor, waterColor, snowSheenColor;
  BlenderColor sunTint, sunGlowColor, moonTint, moonGlowColor;

  BlenderFloat cloudDensity, cloudStratusDensity, fogDensity, mistDensity;
  BlenderColor cloudBaseColor, cloudHighlightColor, cloudStratusColor, fogColor, mistColor;
  BlenderFloat iceFloeDensity, stars, rain, snow;

  BlenderFloat lightningStrikeTickInterval;  ///< Every so many seconds a strike comes with the probability below.
  BlenderFloat lightningStrikeProbability;

  BlenderFloat auroraBorealisIntensity;
  BlenderColor auroraBorealisTopColor, auroraBorealisBottomColor;
};

FLAG_OPERATORS(BlenderState::Weather);
