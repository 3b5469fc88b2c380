#pragma once

#include "engine/engine.h"

class Animator;
class AudioEmitter;
class Button;
class Image;

/// A cloud over a land that has not been reached yet.
class MapCloud : public Component {
 public:
  void Reset();
  /// Lets it drift off and fade.
  void Reveal();

  void OnCreate() override;

 private:
  Task DriftAway(float duration);
  void Show(float drift, float alpha);

  float _homeX = 0.f;
};

/// One land on the Map.
class MapLand : public Component {
 public:
  /// Shows the boat, wrecked unless it has just been sailed away in.
  void SetCurrent();
  void SetUnlocked(bool unlocked);
  void SetVisited(bool visited);
  void SetPortalDestroyed(bool destroyed);
  void SetSelected(bool selected);
  bool selectable() const { return _selectable; }
  void setSelectable(bool selectable);
  void Reset();
  void Reveal();

  void OnEnable() override;

  int land = 0;
  Ref<Animator> boat;
  Ref<Image> pointer;
  Ref<Image> campfire;
  Ref<Image> portal;
  Ref<Image> destroyedPortal;

 private:
  std::vector<Ref<MapCloud>> clouds() const { return GetComponentsInChildren<MapCloud>(true); }

  bool _selectable = false;
};

/// A figurine on the Map, for something that has been unlocked.
class MapUnlock : public Component {
 public:
  void Hide();
  void Unlock() { Trigger("Unlock"); }
  void FadeIn() { Trigger("Appear"); }
  void FadeOut() { Trigger("Hide"); }
  void OnAnimBounce();

  Ref<AudioEmitter> figurineBounceSound;

 private:
  void Trigger(std::string_view name);
};
