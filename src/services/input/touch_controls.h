#pragma once

#include "common/scene/manager.h"

class TouchPlayerHandler;

/// Steers the monarchs by gestures on a touch screen: one recogniser for the whole screen, and one for each half in
/// local co-op. Screen rectangles are in pixels from the bottom left.
class TouchControls : public Manager {
 public:
  // The axes and buttons of each player's touch controller.
  static constexpr std::string_view TouchControllerTag = "TouchController";
  static constexpr int IDHorizontalAxis = 0;
  static constexpr int IDVerticalAxis = 1;
  static constexpr int IDPayButton = 0;
  static constexpr int IDGallopButton = 1;
  static constexpr int IDActivateRulerAbilityButton = 2;
  static constexpr int IDSubmitButton = 3;

  /// The side of the square that opens the menu, as a fraction of the screen's width.
  float menuRegionWidth = 0.1f;
  /// A drag past the inner zone walks, and past the outer one gallops.
  float deadzoneInnerInches = 0.2f;
  float deadzoneOuterInches = 0.8f;
  float deadzoneMaxScreenPortion = 0.2f;
  float tapMaxDuration = 0.3f;
  float tapRadius = 0.5f;
  float maxCoinPickupDistance = 2.f;
  bool allowTouchControls = true;

  bool touchEnabled = false;

  /// In pixels.
  float deadzoneInner() const { return _deadzoneInner; }
  float deadzoneOuter() const { return _deadzoneOuter; }
  /// Whether that player sits across the tablet and sees the screen upside down.
  bool IsAcrossTheDevice(int playerId) const;

  void SetCoopActive(bool active);
  void UpdateCoopTouchHandlers();
  void ReleaseInput();
  void SetTouchHintsVisible(bool visible);

  void Init() override;
  void OnLevelLoaded() override;
  void OnUpdate() override;

 private:
  void MeasureScreen();
  void MeasureDeadzones();
  void OnInputSourceUpdate();
  std::vector<Ref<TouchPlayerHandler>> handlers() const;

  Ref<TouchPlayerHandler> _touchHandler;
  Ref<TouchPlayerHandler> _touchHandlerPlayer1;
  Ref<TouchPlayerHandler> _touchHandlerPlayer2;
  bool _initialized = false;
  bool _coopSwapPlayers = false;

  float _deadzoneInner = 0.f;
  float _deadzoneOuter = 0.f;
  Rect _touchInputTopRect;
  Rect _touchInputBottomRect;
  Rect _coopRectPlayer1;
  Rect _coopRectPlayer2;
  Rect _menuButtonRectMidLeft;
  Rect _menuButtonRectMidRight;
  Rect _menuButtonRectTopLeft;
};
