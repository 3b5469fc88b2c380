#pragma once

/// The depth layers that everything in the world hangs under. Each is a child of the level with exactly this name.
enum class ContentLayers {
  BackgroundFarLayer,
  BackgroundNearLayer,
  GameLayer,
  ForegroundFarLayer,
  ForegroundNearLayer,
  BackdropFarLayer,
  BackdropNearLayer,
  BackgroundMonumentLayer,
  ExtremeForeground,
  ForestCurtainNearLayer,
  ForestCurtainMidLayer,
  ForestCurtainFarLayer,
  BackgroundMonumentNearLayer,
  BackgroundMonumentFarLayer,
  BackgroundMidLayer,
  ForegroundMidLayer,
  BackdropCloserLayer,
  BackgroundExtremeNearLayer,
  BackgroundExtremeFarLayer,
};
