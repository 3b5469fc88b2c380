#pragma once

/// The two clocks of a run, in seconds: game time, which the time scale stretches or stops, and real time. Both move
/// only by what the frame loop is given, so a test's virtual clock drives everything.
class Time {
 public:
  /// Inside a physics step these two are that step's own.
  static float time() { return static_cast<float>(timeAsDouble()); }
  static float deltaTime() { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
  static double timeAsDouble() { return _inFixedStep ? _fixedTime : _time; }
  static float timeSinceSceneLoad() { return static_cast<float>(timeAsDouble() - _sceneLoadTime); }

  static float realTime() { return static_cast<float>(_realTime); }
  static double realTimeAsDouble() { return _realTime; }
  static float realDeltaTime() { return _realDeltaTime; }

  static float fixedTime() { return static_cast<float>(_fixedTime); }
  static float fixedDeltaTime() { return _fixedDeltaTime; }
  static void setFixedDeltaTime(float seconds);
  static bool inFixedStep() { return _inFixedStep; }
  /// How far game time has got towards the next physics step, 0..1.
  static float fixedStepFraction();

  static float timeScale() { return _timeScale; }
  /// Takes effect with the next frame.
  static void setTimeScale(float scale);

  static int frameCount() { return _frameCount; }

 private:
  friend class Application;
  friend class Scenes;

  static void BeginFrame(float realSeconds);
  /// Enters the next physics step if one is due, and otherwise leaves the last.
  static bool NextFixedStep();

  static inline double _time = 0.0;
  static inline double _realTime = 0.0;
  static inline double _fixedTime = 0.0;
  static inline double _sceneLoadTime = 0.0;
  static inline float _deltaTime = 0.f;
  static inline float _realDeltaTime = 0.f;
  static inline float _fixedDeltaTime = 1.f / 60.f;
  static inline float _timeScale = 1.f;
  static inline int _frameCount = 0;
  static inline bool _inFixedStep = false;
};
