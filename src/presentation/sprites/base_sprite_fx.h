#pragma once

#include "engine/engine.h"

class Material;
class PropertyId;

/// Fades, flashes, blinks, recolours and outlines the picture on its object.
///
/// A fade, an overlay effect and each of the two recolour tweens can run at once; a new one replaces its own kind.
/// Disabling the component puts the alpha back and clears the overlay, so a pooled object returns clean.
class BaseSpriteFX : public Component {
 public:
  /// What a fade does when it ends, from the weakest to the strongest.
  enum class EndAction { None, Deactivate, Destroy };

  virtual float alpha() const = 0;
  virtual void setAlpha(float alpha) = 0;
  float originalAlpha() const { return _originalAlpha; }

  // The colours that stand in for the picture's three key colours.
  Color recolorA() const { return _recolorA; }
  Color recolorB() const { return _recolorB; }
  Color recolorC() const { return _recolorC; }
  void setRecolorA(Color color);
  void setRecolorB(Color color);
  void setRecolorC(Color color);

  /// 1 is lit by the day and by fires; 0 shows the picture as it is drawn.
  float ambientResponse();
  void setAmbientResponse(float response);

  Color overlay() const { return _overlay; }
  void setOverlay(Color color);
  float overlayAlpha() const { return _overlay.a; }
  void setOverlayAlpha(float alpha) { setOverlay(_overlay.WithAlpha(alpha)); }
  Color outline() const { return _outline; }
  void setOutline(Color color);

  // Fades
  void FadeIn(float duration);
  void FadeInFromTransparent(float duration);
  /// Activates the object first.
  void FadeTo(float duration, float targetAlpha);
  void FadeOut(float duration, EndAction endAction = EndAction::None);

  // Overlay effects
  void FlashOverlay(Color color, float duration, bool unscaledTime = false);
  void FlashOverlay(float maxAlpha, float duration, Color color);
  /// Rises to the colour and stays.
  void FadeOverlay(Color color, float duration);
  void BlinkOverlay(Color overlayColor);
  /// Pulses once a second, and dies away over its last two. A duration of 0 ends a glow.
  void GlowOverlay(Color overlayColor, float duration);

  // Recolour tweens. Either cancels the end action of a running fade.
  void LerpColorATo(Color targetColor, float duration);
  void LerpColorBTo(Color targetColor, float duration);

  void ResetSharedMaterial() { UseMaterial(_sharedMaterial); }
  void SetInstancedMaterial();

  void OnCreate() override { Initialise(); }
  void OnDisable() override;

 protected:
  /// The picture's own set-up, run once before anything is changed.
  virtual void PseudoAwake() = 0;
  virtual void UseMaterial(Ref<Material> material) = 0;
  /// The material that effects may write to.
  virtual Ref<Material> WritableMaterial() = 0;

  Ref<Material> _sharedMaterial;
  Ref<Material> _instancedMaterial;

 private:
  void Initialise();
  Material& Deviate();
  void ShowWhileVisible(PropertyId property, Color color);
  void FadeInternal(float duration, float targetAlpha, EndAction endAction);
  void Restart(TaskHandle& slot, Task effect);

  Task FadeRoutine(float duration, float targetAlpha);
  Task LerpColorRoutine(void (BaseSpriteFX::*set)(Color), Color from, Color to, float duration);
  Task FlashRoutine(float duration, Color color, bool unscaledTime);
  Task FadeOverlayRoutine(float duration, Color color);
  Task BlinkRoutine(Color overlayColor);
  Task GlowRoutine(Color overlayColor, float duration);

  Color _recolorA{1.f, 1.f, 0.f, 1.f};
  Color _recolorB{0.9f, 0.7f, 0.5f, 0.f};
  Color _recolorC{0.9f, 0.7f, 0.5f, 0.f};
  Color _overlay;
  Color _outline;
  float _originalAlpha = 1.f;
  EndAction _endAction = EndAction::None;

  TaskHandle _fadeRoutine;
  TaskHandle _overlayRoutine;
  TaskHandle _lerpColorARoutine;
  TaskHandle _lerpColorBRoutine;

  bool _deviatesFromSharedMaterial = false;  // a recoloured picture keeps its own material for good
  bool _hasInitialised = false;
};
