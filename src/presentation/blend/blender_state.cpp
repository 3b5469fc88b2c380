/*
 * Blends and looks up the parameters of a look, and gives the names by which content sets them.
 * Two tables of member pointers, `Colors` and `Floats`, drive the work: operations on the whole
 * state walk them, and `Get` indexes them with the field's enumeration value. A new parameter
 * therefore needs its member, its FIELD line, its enumerator, its name and its table entry, the
 * last three at matching places. Without a table entry it is neither blended nor readable through
 * `Get`.
 */
#include "presentation/blend/blender_state.h"

#include <charconv>

ENUM_NAMES(BlenderState::Category, None, Weather, Forest, Cave, Retaliation);
ENUM_NAMES(BlenderState::PartOfDay, Dawn, Day, Evening, Night);
// The names follow the order of declaration, although the values are single bits: Overcast is
// fourth but has the value 8, so a value is no index into this list.
ENUM_NAMES(BlenderState::Weather, Clear, Cloudy, Foggy, Overcast, Fresh, Precipitation, HeavyPrecipitation, First,
           Dusty, Thunderstorm, AuroraBorealis);
// Content picks a colour by these names through `BlenderColorReference`, which ignores case:
// "hazecolor" finds HazeColor. Renaming one breaks the content that uses it.
ENUM_NAMES(BlenderState::ColorField, None, AmbientColor, AdditiveColor, HazeColor, FillTop, FillBottom, SkyTopColor,
           SkyBottomColor, WaterColor, SunTint, SunGlowColor, MoonTint, MoonGlowColor, CloudBaseColor,
           CloudHighlightColor, CloudStratusColor, FogColor, MistColor, SnowSheenColor, CloudFlashColor,
           AuroraBorealisTopColor, AuroraBorealisBottomColor);
ENUM_NAMES(BlenderState::FloatField, None, CloudDensity, CloudStratusDensity, FogDensity, MistDensity, IceFloeDensity,
           Stars, Rain, Snow, LightningStrikeProbability, LightningStrikeTickInterval, AuroraBorealisIntensity);

REFLECT(BlenderColor) {
  FIELD(enabled);
  FIELD(value);
  table.parse = [](void* address, std::string_view text) {
    const std::optional<Color> color = Color::FromHex(text);
    // Text that is no colour fails the parse and leaves the parameter as it was; a readable one
    // replaces flag and value together.
    if (color) *static_cast<BlenderColor*>(address) = {true, *color};
    return color.has_value();
  };
}

REFLECT(BlenderFloat) {
  FIELD(enabled);
  FIELD(value);
  table.parse = [](void* address, std::string_view text) {
    BlenderFloat& parameter = *static_cast<BlenderFloat*>(address);
    parameter.enabled = true;
    // The number has to take up the whole text: with "0.5x" the pointer stops at the x and the
    // parse fails.
    return std::from_chars(text.begin(), text.end(), parameter.value).ptr == text.end();
  };
}

REFLECT(BlenderState, Asset) {
  FIELD(testOnly);
  FIELD(category);
  FIELD(partOfDay);
  FIELD(weather);
  FIELD(season);
  FIELD(ambientColor);
  FIELD(additiveColor);
  FIELD(hazeColor);
  FIELD(fillTop);
  FIELD(fillBottom);
  FIELD(skyTopColor);
  FIELD(skyBottomColor);
  FIELD(waterColor);
  FIELD(snowSheenColor);
  FIELD(sunTint);
  FIELD(sunGlowColor);
  FIELD(moonTint);
  FIELD(moonGlowColor);
  FIELD(cloudDensity);
  FIELD(cloudBaseColor);
  FIELD(cloudHighlightColor);
  FIELD(cloudStratusDensity);
  FIELD(cloudStratusColor);
  FIELD(fogDensity);
  FIELD(fogColor);
  FIELD(mistDensity);
  FIELD(mistColor);
  FIELD(iceFloeDensity);
  FIELD(stars);
  FIELD(rain);
  FIELD(snow);
  FIELD(lightningStrikeTickInterval);
  FIELD(lightningStrikeProbability);
  FIELD(auroraBorealisIntensity);
  FIELD(auroraBorealisTopColor);
  FIELD(auroraBorealisBottomColor);
}

namespace {

using State = BlenderState;

// Both in the order of their enumerations.
constexpr BlenderColor State::* Colors[] = {nullptr,
                                            &State::ambientColor,
                                            &State::additiveColor,
                                            &State::hazeColor,
                                            &State::fillTop,
                                            &State::fillBottom,
                                            &State::skyTopColor,
                                            &State::skyBottomColor,
                                            &State::waterColor,
                                            &State::sunTint,
                                            &State::sunGlowColor,
                                            &State::moonTint,
                                            &State::moonGlowColor,
                                            &State::cloudBaseColor,
                                            &State::cloudHighlightColor,
                                            &State::cloudStratusColor,
                                            &State::fogColor,
                                            &State::mistColor,
                                            &State::snowSheenColor,
                                            nullptr,
                                            &State::auroraBorealisTopColor,
                                            &State::auroraBorealisBottomColor};
constexpr BlenderFloat State::* Floats[] = {nullptr,
                                            &State::cloudDensity,
                                            &State::cloudStratusDensity,
                                            &State::fogDensity,
                                            &State::mistDensity,
                                            &State::iceFloeDensity,
                                            &State::stars,
                                            &State::rain,
                                            &State::snow,
                                            &State::lightningStrikeProbability,
                                            &State::lightningStrikeTickInterval,
                                            &State::auroraBorealisIntensity};

// Table entries without a member are skipped here, whereas `MemberFor` throws for them. `visit`
// receives two types of member pointer, so it has to be generic.
void ForEachParameter(auto visit) {
  for (const auto member : Colors) {
    if (member) visit(member);
  }
  for (const auto member : Floats) {
    if (member) visit(member);
  }
}

auto MemberFor(const auto& members, auto field) {
  const auto index = size_t(field);
  // The range test has to come before the table is read. A negative field turns into a huge index
  // and fails it as well.
  if (index >= std::size(members) || !members[index]) throw std::invalid_argument(Format("No parameter {0}", field));
  return members[index];
}

}  // namespace

// Only the flags change and the values stay. A state that gathers the blend needs them all on,
// because a parameter that is disabled on either side is left out of `BlendTo`.
void BlenderState::SetAllParamsEnabled(bool enabled) {
  ForEachParameter([&](auto member) { (this->*member).enabled = enabled; });
}

// A fog density of 0.2 blended towards 0.6 with weight 0.25 becomes 0.3; if `other` leaves fog
// disabled, it stays 0.2.
void BlenderState::BlendTo(const BlenderState& other, float weight) {
  ForEachParameter([&](auto member) { (this->*member).BlendTo(other.*member, weight); });
}

// The value is returned whether or not the parameter is enabled.
Color BlenderState::Get(ColorField field) const { return (this->*MemberFor(Colors, field)).value; }

float BlenderState::Get(FloatField field) const { return (this->*MemberFor(Floats, field)).value; }
