#pragma once

#include "common/scene/singleton_component.h"
#include "debug/i_debug_tools.h"

class Button;
class CanvasGroup;
class Slider;
class Text;

/// The developer overlay: opening and closing it, switching between its panels, and the read-outs along its edge. What
/// the panels do is in the DebugComponents beside it. See docs/debug-tools.md.
class DebugTools : public SingletonComponent<DebugTools, IDebugTools>, public IDebugTools {
  REFLECTED

 public:
  enum class State { Hidden, Closed, ClosedWithFPS, Open };

  /// Lines of the decay report shown at once.
  static constexpr int decayLogCropLineCount = 30;
  /// The lists of templates that the two spawn panels offer.
  static constexpr const char* spawnablePrefabsPath = "Prefabs/DebugTools/DebugSpawnablePrefabs";
  static constexpr const char* spawnablePrefabsAltPath = "Prefabs/DebugTools/DebugSpawnablePrefabsAlt";

  using SingletonComponent::Inst;

  void CloseIfOpen() override { SetState(State::Closed); }
  bool IsOpen() const override { return _state == State::Open; }
  void SetDecayLog(const std::string& log) override;
  Ref<SceneObject> SpawnPrefab(Ref<SceneObject> prefab, float offset, Vector3 pos, bool initialSpawn,
                               int netId) override;
  void InitializeBlenderStates() override;
  void SetCurBiomeIndex(int index) override;
  void OpenButtonPressed() override;

  void ShowPanel(Ref<SceneObject> panel);
  /// Repeated presses of one button go back and forth between two panels.
  void ShowPanelInTurn(Ref<SceneObject> first, Ref<SceneObject> second);
  bool showsFPS() const { return _showFPS; }
  static std::string GetNetworkStatusText();

  void OnCreate() override;
  void OnUpdate() override;

 private:
  static constexpr int MaxFPSSamples = 90;

  void SetState(State newState);
  void SelectFirstPanelButton();
  void ReadOpenControl();
  void UpdateReadouts();
  void UpdateGyroscope();
  void UpdateStatistics();
  Task RefreshSlowly();

  /// Holds the panels and their buttons.
  Ref<SceneObject> mainControls;
  /// Takes clicks even while its group is invisible.
  Ref<Button> inGameButton;
  /// Fades the readouts and the in-game button together.
  Ref<CanvasGroup> readoutGroup;
  /// In a release build, that many quick presses open it.
  int pressesToOpen = 5;

  Ref<SceneObject> actionsPanel;
  Ref<SceneObject> teleportPanel;
  Ref<SceneObject> cameraPanel;
  Ref<SceneObject> statsPanel;
  Ref<SceneObject> networkingPanel;

  Ref<Text> FPSText;
  Ref<Text> minFPSText;
  Ref<Text> pingText;
  Ref<Text> lostPkgText;
  Ref<Text> timeText;
  Ref<Text> statusText;
  Ref<Text> screenText;
  Ref<Text> networkStatusText;
  Ref<Text> statNamesText;
  Ref<Text> statValuesText;
  Ref<Text> achievementValuesText;
  // The device's gravity, and its user acceleration.
  Ref<Slider> gyroGravityX;
  Ref<Slider> gyroGravityY;
  Ref<Slider> gyroGravityZ;
  Ref<Slider> gyroRotX;
  Ref<Slider> gyroRotY;
  Ref<Slider> gyroRotZ;

  State _state = State::Hidden;
  Ref<SceneObject> _openPanel;
  TaskHandle _slowRefresh;
  bool _openButtonPressed = false;
  int debugCounter = 0;
  float lastDebugTime = 0.f;
  bool _showFPS = false;
  std::array<float, MaxFPSSamples> _fps{};
  int _fpsArrayIndex = 0;
};
