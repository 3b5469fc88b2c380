#pragma once

#include "engine/engine.h"

class Controller;
class TouchHints;
struct Touch;

/// Turns the touches of one player's part of the screen into the axes and buttons of their touch controller, so that
/// the monarch reads them like a pad.
class TouchPlayerHandler : public Component {
 public:
  enum class GestureType {
    Unknown,
    Generic,
    Horizontal,
    Vertical,
    Pay,
    Menu,
    Debug,
    Abilities,
    RerollRuler,
    AbortIntro,
    Submit
  };

  /// One finger, from landing to lifting. It keeps the first type that fits.
  struct Gesture {
    int fingerId = 0;
    float startTime = 0.f;
    Vector2 startPosition{0.f};
    Vector2 totalDelta{0.f};
    int tapCount = 1;
    bool ended = false;
    GestureType type = GestureType::Generic;
  };

  static constexpr int totalTapsToSkipIntro = 3;
  static constexpr float secondsBeforeRecentTapExpires = 1.f;

  Ref<TouchHints> touchHints;
  int PlayerId = 0;
  /// A touch here opens the menu.
  Rect IngameMenuButtonRect;

  void Init();
  void Init(const Rect& menuRect);
  void OnLevelLoaded();

  /// An empty `area` stands for the whole screen.
  void InputUpdate(std::span<const Touch> touches, const Rect& area);
  void UpdateVisuals();
  void OnInputSourceUpdate();
  void ResetInput();

  // Up and down as this player sees the screen.
  bool IsVerticalSwipeDown(Vector2 delta) const;
  bool IsVerticalSwipeUp(Vector2 delta) const;
  bool IsSwipe(Vector2 delta) const;
  std::vector<int> GetSwipeUpGestureIDs() const;
  void CleanupOldTaps();

  void OnDisable() override;

 private:
  void Track(const Touch& touch, const Rect& area);
  void RecogniseTwoFingerSwipe();
  void Classify(Gesture& gesture);
  void ClassifyMapSwipe(Gesture& gesture);
  void ClassifyTap(Gesture& gesture);
  void Perform(const Gesture& gesture);
  void Forget(int fingerId);
  float VerticalSwipe(Vector2 delta) const;
  /// -1 for the player whose input is mirrored.
  float inputSign() const;

  std::vector<Gesture> _registeredGestures;
  /// The finger that steers.
  std::optional<int> _horizontalGesture;
  /// Their start times.
  std::vector<float> _recentTaps;

  float _horizontalInput = 0.f;
  float _verticalInput = 0.f;
  bool _payInput = false;
  bool _gallopInput = false;
  bool _rulerAbilityInput = false;
  bool _submitInput = false;
  Controller* _controller = nullptr;
};
