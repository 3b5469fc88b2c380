#pragma once

#include "common/units/scanner.h"
#include "net/rpcable.h"

class Animator;
class AudioEmitter;
class DebrisGroup;

/// The game's name, standing in the land at the start of a campaign. It crumbles when a monarch rides up to it.
/// While the main menu is open the menu shows the name, so the letters in the land step out of sight until it closes.
class Title : public Component, public IRPCable {
 public:
  /// Makes it whole again.
  void Reset();
  void OnCrownCrumbleAudio();
  void OnCrumblingTitleAudio();

  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnStart() override;

  static inline bool DebugPreserve = false;

  Ref<AudioEmitter> crumblingSound;
  Ref<AudioEmitter> crownCrumble;
  Ref<Animator> titleAnimator;
  std::vector<Ref<Animator>> crownAnimators;

 private:
  Task WatchForMonarch();
  Task Crumble();
  void SetLights(float intensity);
  void GiveWayToTheMenu();
  void ReturnAfterTheMenu();

  Scanner _crumbleScanner;
  Ref<DebrisGroup> _debrisGroup;
  bool _crumbling = false;
  std::vector<Ref<Component>> _hiddenForMenu;  // the renderers and lights that the menu put out
};
