#pragma once

#include "common/scene/singleton_component.h"
#include "routine/handles.h"

class LocalizedText;
class SpriteImageFX;

/// The black curtain that every change of scene goes behind. With a message, it is the waiting screen of co-op.
class CurtainHandler : public SingletonComponent<CurtainHandler> {
 public:
  Ref<SpriteImageFX> curtain;
  Ref<LocalizedText> curtainText;

  bool CurtainIsActive() const;
  void SetCurtainActive(bool active);
  float GetCurtainAlpha() const;
  void SetCurtainAlpha(float alpha);

  /// To black.
  void FadeIn(float duration);
  void FadeOut(float duration);
  /// For a routine to yield: a fade in game time.
  Wait CallCurtainFade(float startAlpha, float endAlpha, float duration);

  void SetCurtainModal(const std::string& textID);
  void HideCurtainText();
  void HideCurtainModal();

  void OnCreate() override;
  void OnUpdate() override;

 private:
  Routine::Steps CurtainFade(float startAlpha, float endAlpha, float duration);
  /// The fade reports its switching at error level, the modal at information level.
  void SetActiveAndLog(bool active, bool asError = false);

  ISkein<float, float, float> curtainFade;
};
