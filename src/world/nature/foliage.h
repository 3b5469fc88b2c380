#pragma once

#include "engine/animation/tween.h"
#include "realm/season.h"

class BirdsShrub;
class SpriteRenderer;

/// Leaves that change colour with the seasons and may fall in winter. The world updates a few of them each frame.
class Foliage : public Component {
 public:
  struct SeasonValues {
    float RecolorStrength() const;
    Color ThisColor(Color baseColour) const { return Color::Lerp(baseColour, color, RecolorStrength()); }
    /// Takes one of the variants, or keeps its colour, and varies that a little.
    void Randomise(float range);

    Season season{};
    Curve colorCurve = Curve::Linear(0.f, 0.f, 1.f, 0.f);  ///< By how far the season has set in.
    bool shouldChangeColor = true;                         ///< Otherwise the season before keeps its colour.
    Color color = Color::white;
    std::vector<Color> colorVariants;
  };

  void UpdateColorAndVisibility();
  /// Null for a season without an entry.
  const SeasonValues* GetCurrentSeasonValues() const;
  const SeasonValues* GetPreviousSeasonValues() const;
  bool visible() const { return _visible; }
  /// What the last update wanted, while a fade may still be on its way there.
  bool shouldBeVisible() const { return _shouldBeVisible; }
  float actualVisibilityThreshold() const { return _actualVisibilityThreshold; }

  void OnCreate() override;
  void OnDestroy() override;

  std::string palette;  ///< One of the biome's, which then gives the colours and `deciduous`.
  std::vector<SeasonValues> seasonValues;
  bool randomizeColor = true;
  float randomizeRange = 0.2f;
  Color backgroundcolor = Color::white;  ///< Darkens a tree that stands further back.

  bool deciduous = true;
  float baseVisibilityThreshold = 0.5f;  ///< How far into winter the leaves fall.
  bool deactivateOnInvisible = false;
  float fadeInTime = 0.4f;
  float fadeOutTime = 0.4f;

 private:
  const SeasonValues* ValuesFor(Season season) const;
  void TakeBiomePalette();
  bool ShouldBeVisible() const;
  Color SeasonColor() const;
  void StartFade(bool visible);
  void Show(bool visible);

  Ref<SpriteRenderer> _spriteRenderer;
  Ref<BirdsShrub> _shrubRef;
  Color _baseColor;
  float _actualVisibilityThreshold = 0.f;
  bool _visible = true;
  bool _shouldBeVisible = true;
  Tween _tween;
};
