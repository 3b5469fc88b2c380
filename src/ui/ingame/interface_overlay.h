#pragma once

#include "engine/animation/tween.h"
#include "engine/engine.h"
#include "routine/handles.h"
#include "routine/ready_made/skein_ui.h"

class Animator;
class AudioEmitter;
class CanvasGroup;
class Image;
class LocalizedText;
class RectTransform;
class Text;
enum class GameRunFlag;

/// What lies over the island: the day's number at dawn, the vignette and message at a run's end, and the save icon. Its
/// object is active only while something shows.
class InterfaceOverlay : public Component {
  REFLECTED

 public:
  /// Shows nothing new.
  static inline bool DebugDisable = false;

  void ShowVignette();
  void StartFullscreenResultNotification(GameRunFlag ending);
  void StartDayCounterShow(int numDays);
  /// These nest: the icon stays until every saver has hidden it.
  void ShowSaveIcon();
  void HideSaveIcon();
  /// Does nothing after a loss, whose message stays up.
  void Hide(float duration);
  /// Under a run's result, while the game waits for a press to go on: names the key.
  void ShowContinuePrompt();
  void HideContinuePrompt();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine::Steps DayCounterShow(int numDays);
  Routine::Steps GameOverShow();
  Routine::Steps Deactivate(float delay);
  void FadeTexts(float duration);
  void FadeSaveIcon(const SkeinUI::FadeParams& fade);
  void FadeVignette(float alpha, float duration);
  void Activate();

  Ref<Image> vignette;
  Ref<Text> dayCounter;
  Color textColorNormalDay = Color::white;
  Color textColorBossDay = Color::white;
  Color textColorRecoveryDay = Color::white;

  Ref<Text> gameOverText;
  Ref<Text> gameOverDays;
  Ref<Image> gameOverDaysPanel;
  /// The result's day number comes up glowing and cools down.
  Color textGlow = Color::white;
  Color textDark = Color::grey;
  Ref<RectTransform> particles;
  Ref<AudioEmitter> daysAppearSound;

  Ref<Text> watermark;
  Ref<CanvasGroup> saveIconGroup;
  Ref<CanvasGroup> continuePrompt;
  Ref<Animator> continueGlyph;

  int numShowSaveIconCalls = 0;
  /// The vignette or the result message is up.
  bool _showingEnding = false;
  Tween _tweener;
  ISkein<float> _deactivate;
  ISkein<> gameOverShow;
  ISkein<int> dayCounterShow;
  ISkein<SkeinUI::FadeParams> iconFade;
  static constexpr float saveIconFadeDuration = 2.f;
  SkeinUI::FadeParams fadeInParams;
  SkeinUI::FadeParams fadeOutParams;
  Ref<LocalizedText> _gameOverMessage;
};
