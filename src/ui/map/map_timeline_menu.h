#pragma once

#include "common/units/animation_x.h"
#include "routine/events/skein_value.h"
#include "routine/handles.h"
#include "ui/menu/menu_types.h"

class Animator;
class AudioEmitter;
class AudioSource;
class Button;
class CampaignSaveData;
class CanvasGroup;
class RectTransform;
class UILand;
class UIReign;
struct PreviousReignInfo;

/// The strip of the campaign's islands beside the timeline of its reigns. When the monarch sails away, the next island
/// is chosen here. It runs on real time.
class MapTimelineMenu : public Component {
  REFLECTED

 public:
  using State = MapTimelineState;
  using Options = MapTimelineOptions;

  /// Takes the menu's depth, and answers the land in focus when it closes.
  ISkeinReturn<SkeinValueRef<int>, Options, std::optional<int>> show;

  Ref<Button> closeButton;
  Ref<Button> confirmButton;
  /// The two halves of the screen.
  Ref<RectTransform> mapArea;
  Ref<RectTransform> timelineArea;

  void Init();
  void ClearLands();
  void LoadLands(const std::vector<Ref<SceneObject>>& landTemplates);

  State CurrentState() const { return _currentState; }
  /// The map is rolling in or out.
  bool isAnimating() const;
  /// The monarch is sailing away: the only way out is to choose another island.
  bool mustChooseLand() const { return _currentState != State::Closed && !currentOptions.userCanCloseMap; }
  /// The land that the map moves to, and that is chosen once it stands there.
  int targetLand() const { return targetFocusedLand; }

  /// Where a scroller stands when that land or reign is in the middle.
  static float GetXPosForLand(int land);
  static float GetYPosForReign(int reign);

  void OnButtonLeft();
  void OnButtonRight();
  void OnButtonUp();
  void OnButtonDown();
  void OnButtonConfirm();
  void OnButtonClose();

  void OnUpdate() override;

 private:
  Routine::Steps ShowRoutine(SkeinValueRef<int> targetDepth, Options openOptions,
                             Routine::Return<std::optional<int>>& result);
  Routine::Steps SetFocusedReignRoutine(int newFocusedReign);
  Routine::Steps FadeTo(float alpha);
  Routine::Steps SlideToTargetLand();
  void Prepare(const Options& options);
  /// Starts the map, and the timeline if it shows, rolling out or in.
  void Roll(int trigger);
  bool isShowing() const;
  void SetMapAndTimelineVisibility(bool mapVisible, bool timelineVisible);
  void UpdateLands(const PreviousReignInfo& reignInfo);
  void UpdateReigns(CampaignSaveData& campaign);

  /// Moves the scroller on unless it is within reach of its target; false when it is.
  bool Spring(float& position, float& velocity, float target) const;
  /// The frame's real time, at most a thirtieth of a second.
  static float SpringStep();
  void CheckPlayerInput();
  Vector2 ReadAxes() const;
  void MoveTargetFocusedLand(int direction);
  /// Row 0 is the present reign.
  void MoveTargetFocusedReign(int direction);
  void TryChooseLand();

  Ref<RectTransform> landScroller;
  Ref<RectTransform> reignScroller;
  Ref<UIReign> reignPrefab;
  Ref<CanvasGroup> canvasGroup;
  Ref<Animator> mapAnimator;
  Ref<Animator> timelineAnimator;
  float fadeTime = 0.3f;
  float scrollSpringTightness = 80.f;
  float scrollSpringDamping = 15.f;
  /// The pause before the opening slide, and the factor on that slide's tightness.
  float preLandRevealDelaySec = 0.5f;
  float springTightnessModifier = 1.f;
  Ref<AudioEmitter> buttonPushSound;
  Ref<AudioEmitter> selectSound;
  Ref<AudioEmitter> reignSelectSound;
  Ref<AudioSource> newIslandAudioSource;

  State _currentState = State::Closed;
  Options currentOptions;
  std::vector<Ref<UILand>> lands;
  std::vector<Ref<UIReign>> reigns;
  int focusedLand = 0;
  int targetFocusedLand = 0;
  int focusedReign = 0;
  int targetFocusedReign = 0;
  float horizontalScrollSpringVelocity = 0.f;
  float verticalScrollSpringVelocity = 0.f;
  /// The direction held in the last frame: one push moves one step.
  Vector2 navigationalInput{0.f};

  ISkein<int> setFocusedReign;
  /// For the map, and for the timeline.
  std::array<AnimationX::TriggerRoutine, 2> triggerAnimation;
};
