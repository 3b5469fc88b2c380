#pragma once

#include "debug/debug_component.h"

class AudioEmitter;

/// Shows the clock's schedule, how often each track has played, and a forecast of the coming waves.
class DebugDirectorPanel : public DebugComponent {
  REFLECTED

 public:
  void OnUpdate() override;
  void UpdateDirectorPanel();

 private:
  void OnButtonDirector();
  void UpdateMusic();
  void UpdateSchedule();
  void UpdateSpawning();

  Ref<SceneObject> directorPanel;
  Ref<Text> directorStatusText;
  Ref<Text> spawningStatusText;
  Ref<Text> musicNamePanel;
  Ref<Text> musicPlayedCountPanel;

  OrderedSet<Ref<AudioEmitter>> musicEmitters;
};
