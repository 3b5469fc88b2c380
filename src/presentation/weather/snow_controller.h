#pragma once

#include "presentation/blend/blender_reference.h"

class SnowAnimate;
class SnowFader;
class SpriteRenderer;
class Tile;

/// Lets snow settle on the island a tile at a time, and melts it when winter ends.
class SnowController : public Component {
  REFLECTED

 public:
  void StartAnimatedFadeIn();
  void StartAnimatedFadeOut();
  void StartGroundSnowFadeIn();
  void StartGroundSnowMelt();
  /// All at once.
  void MeltAllSnow();

  /// Sprites that take the blended colour of snow.
  void AddSnow(Ref<SpriteRenderer> rend);
  void RemoveSnow(Ref<SpriteRenderer> rend);
  void AddAnimatedSnow(Ref<SnowAnimate> snow) { _animatedSnow.push_back(snow); }
  void RemoveAnimatedSnow(Ref<SnowAnimate> snow) { std::erase(_animatedSnow, snow); }
  void AddSnowOverlayFader(Ref<SnowFader> fader) { _snowOverlayFaders.push_back(fader); }
  void RemoveSnowOverlayFader(Ref<SnowFader> fader) { std::erase(_snowOverlayFaders, fader); }

  /// The island's controller; none while there is no island.
  static Ref<SnowController> Current();

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  std::vector<Ref<Tile>> Tiles;

 private:
  Task NotifyAnimatedSnow(bool winter);
  Task SettleOnGround();
  Task MeltGround();
  void GrowSnowOn(Tile& tile);

  BlenderColorReference _parameter;
  Color _ignoreColor;
  float _snowUpdateSpeed = 0.1f;  // seconds between two tiles
  int _groundSnowLayers = 1;      // stages that one snowfall adds

  Color _lastColor = Color::white;
  std::vector<Ref<SpriteRenderer>> _snowRenderers;
  std::vector<Ref<SnowAnimate>> _animatedSnow;
  std::vector<Ref<SnowFader>> _snowOverlayFaders;
};
