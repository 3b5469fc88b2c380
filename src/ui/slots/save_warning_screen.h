/*
 * Offers the start-up notice as a single routine that is made once and shared by its callers, with
 * the graphics and timings it uses kept as fields.
 */
#pragma once

#include "common/scene/singleton_component.h"
#include "routine/handles.h"

class Image;
class Text;

/// The notice at start-up that the game saves by itself.
class SaveWarningScreen : public SingletonComponent<SaveWarningScreen> {
 public:
  Ref<Image> mainPanel;
  Ref<Image> saveIcon;
  Ref<Text> savingText;
  Ref<Text> warningText;
  float fadeDuration = 0.3f;
  float warningMessageDuration = 1.5f;

  // Empty until OnCreate has run.
  ISkein<> ShowWarningScreen() const { return showWarningScreen; }
  void SetPanelAlphas(float alpha);

  void OnCreate() override;

 private:
  Routine::Steps ShowWarningScreen_();
  Routine::Steps Fade(float from, float to);

  ISkein<> showWarningScreen;
};
