/*
 * Blends a plant's sprite towards the colour of the current season, and fades deciduous leaves out
 * for winter and back in. Setup takes colours from a biome palette or the plant's own entries,
 * varies them and picks a leaf-fall threshold for this plant. After that, UpdateColorAndVisibility
 * decides on visibility, recolours and, on a change, starts a fade that holds off further updates
 * until it ends.
 */
#include "world/nature/foliage.h"

#include "common/color/color_hsb.h"
#include "common/scene/managers.h"
#include "engine/render/sprite_renderer.h"
#include "realm/director.h"
#include "wildlife/birds_shrub.h"
#include "world/biome/biome_data.h"
#include "world/nature/foliage_palette.h"
#include "world/world.h"

REFLECT(Foliage::SeasonValues) {
  FIELD(season);
  FIELD(color);
  FIELD(colorVariants);
  FIELD(colorCurve);
  FIELD(shouldChangeColor);
}

REFLECT(Foliage, Component) {
  FIELD(palette);
  FIELD(seasonValues);
  FIELD(randomizeColor);
  FIELD(randomizeRange);
  FIELD(backgroundcolor);
  FIELD(deciduous);
  FIELD(baseVisibilityThreshold);
  FIELD(deactivateOnInvisible);
  FIELD(fadeInTime);
  FIELD(fadeOutTime);
}

namespace {

// So that a wood does not drop all its leaves in one moment.
constexpr float ThresholdSpread = 0.2f;

Director& Clock() { return *Managers::Inst()->director; }

}  // namespace

float Foliage::SeasonValues::RecolorStrength() const {
  return colorCurve.Evaluate(World::Current()->GetSeasonValue(season));
}

// An index of -1 stands for the entry's own colour: three variants give a draw among -1, 0, 1 and
// 2, and an empty list leaves only -1. Saturation and brightness then shift by up to `range`,
// while the hue stays.
void Foliage::SeasonValues::Randomise(float range) {
  const int variant = Random::Range(-1, int(colorVariants.size()));
  ColorHSB shade(variant >= 0 ? colorVariants[variant] : color);
  shade.s = Mathf::Clamp01(shade.s + Random::Range(-range, range));
  shade.b = Mathf::Clamp01(shade.b + Random::Range(-range, range));
  color = shade.ToColor().WithAlpha(1.f);
}

void Foliage::OnCreate() {
  World::Current()->AddFoliage(this);
  _spriteRenderer = GetComponent<SpriteRenderer>();
  _shrubRef = GetComponent<BirdsShrub>();
  // The palette must come first: it replaces the renderer's colour, which is then kept as the base
  // colour, and the season entries that are randomised next.
  if (!palette.empty()) TakeBiomePalette();
  _baseColor = _spriteRenderer->color;
  if (randomizeColor) {
    for (SeasonValues& values : seasonValues) values.Randomise(randomizeRange);
  }
  _actualVisibilityThreshold =
      Mathf::Clamp01(baseVisibilityThreshold + Random::Range(-ThresholdSpread, ThresholdSpread));
}

void Foliage::TakeBiomePalette() {
  const FoliagePalette& colors = *BiomeData::Current()->foliagePalettes.at(palette);
  _spriteRenderer->color = colors.baseColor;
  deciduous = colors.deciduous;
  // A copy, so that randomising changes this plant and not the shared palette.
  seasonValues = colors.seasonValues;
}

void Foliage::OnDestroy() {
  if (const auto world = World::Current()) world->RemoveFoliage(this);
}

const Foliage::SeasonValues* Foliage::ValuesFor(Season season) const {
  const auto found = std::ranges::find(seasonValues, season, &SeasonValues::season);
  return found == seasonValues.end() ? nullptr : &*found;
}

const Foliage::SeasonValues* Foliage::GetCurrentSeasonValues() const { return ValuesFor(Clock().CurrentSeason()); }

const Foliage::SeasonValues* Foliage::GetPreviousSeasonValues() const { return ValuesFor(Clock().PreviousSeason); }

void Foliage::UpdateColorAndVisibility() {
  // A running fade sets the alpha and, at its end, `_visible`; a second one must not start over
  // it.
  if (_tween) return;
  _shouldBeVisible = ShouldBeVisible();
  if (_shouldBeVisible) _spriteRenderer->color = SeasonColor().WithAlpha(_spriteRenderer->alpha()) * backgroundcolor;
  if (_shouldBeVisible != _visible) StartFade(_shouldBeVisible);
}

// With a threshold of 0.5, deciduous leaves stay at a winter value of 0.4, go at 0.6 and return
// once the spring value passes 0.5.
bool Foliage::ShouldBeVisible() const {
  const World& world = *World::Current();
  return !deciduous || HasAnyFlag(Clock().CurrentSeason(), Season::Summer | Season::Autumn) ||
         world.GetSeasonValue(Season::Winter) < _actualVisibilityThreshold ||
         world.GetSeasonValue(Season::Spring) > _actualVisibilityThreshold;
}

Color Foliage::SeasonColor() const {
  const SeasonValues* current = GetCurrentSeasonValues();
  if (!current) return _baseColor;
  if (current->shouldChangeColor) return current->ThisColor(_baseColor);
  // A season that changes nothing shows the full colour of the one before, without a blend.
  const SeasonValues* previous = GetPreviousSeasonValues();
  return previous ? previous->color : _baseColor;
}

void Foliage::StartFade(bool visible) {
  if (visible) Show(true);
  _tween = Tween::To(this, _spriteRenderer->alpha(), visible ? 1.f : 0.f, visible ? fadeInTime : fadeOutTime,
                     [this](float alpha) { _spriteRenderer->setAlpha(alpha); });
  _tween.OnComplete([this, visible] {
    // This turns only when the fade is over. The renderer also stays on until then, or the
    // fade-out could not be seen.
    _visible = visible;
    if (visible) return;
    Show(false);
    if (_shrubRef) _shrubRef->ScatterBirds();
  });
}

void Foliage::Show(bool visible) {
  _spriteRenderer->setEnabled(visible);
  if (deactivateOnInvisible) object()->SetActive(visible);
}
