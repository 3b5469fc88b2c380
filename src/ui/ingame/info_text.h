#pragma once

#include "engine/animation/tween.h"
#include "engine/engine.h"
#include "routine/handles.h"
#include "services/input/control_scheme.h"
#include "ui/ingame/hint.h"

class Animator;
class AudioEmitter;
class LocalizedText;
class Payable;
class SpriteRenderer;
class TextMesh;

/// A line of text in the world, with a glyph of the control it speaks of. It shows once in a scene.
class InfoText : public Component {
  REFLECTED

 public:
  enum class GlyphPlacement { None, Under, Over, OnPayable };
  enum class State { Hidden, ShowingHint, ShowingStandHere };
  enum class ShowPos { Current, NearestPlayer, PlayerOne, PlayerTwo, BetweenPlayers, P1MainCamera, PlayerStartX };

  Hint hint = Hint::Introduction;
  GlyphPlacement glyphPlacement = GlyphPlacement::None;
  float alpha = 0.7f;
  /// It first asks the monarch to come and stand at its spot.
  bool requireStandHere = false;
  /// It waits for a monarch to come this near.
  float appearRange = 7.f;
  Ref<SpriteRenderer> glyph;
  Ref<LocalizedText> localizedText;
  Ref<AudioEmitter> stepStartedSound;

  /// With `showNow` it does not wait for a monarch; without a duration it stays until FadeOut.
  void Show(float delay = 0.f, ShowPos pos = ShowPos::Current, bool showNow = false, bool playSound = false,
            std::optional<float> duration = std::nullopt);
  void FadeOut();
  void CrossFade(float targetAlpha, float duration);
  /// Moves it sideways only, and not at all when there is nothing to move it to.
  void SetPosition(ShowPos pos);
  State state() const { return _state; }

  void Setup();
  void SetControlScheme(ControlScheme scheme);
  void SetGlyphAction(int action);
  /// The input player whose controls the glyph shows: the one of the nearest monarch.
  int GlyphPlayer() const;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void PlaceGlyph();
  void FadeIn(bool standHere);
  void FadeGlyph(float targetAlpha, float duration);
  float distanceToMonarch() const;
  void HandleLanguageChanged();

  Routine::Steps ShowInternal(ShowPos pos, float delay, std::optional<float> duration);
  Routine::Steps FadeOutInternal();
  Routine::Steps CrossfadeTextRoutine(float targetAlpha, float duration);
  Routine::Steps SwapToHint();
  Routine::Steps SwapToStandHere();
  /// Points the finger glyph at each of the payable's coin slots in turn.
  Routine::Steps TapOnCoins(Ref<Payable> payable);

  std::vector<int> _applicableBiomes = {0, 1, 2};

  State _state = State::Hidden;
  bool _showNow = false;
  bool _playSound = false;
  std::string _currentHintTextKey;
  Ref<TextMesh> _label;
  Ref<Animator> _glyphAnimator;
  Tween _tweener;
  /// Forgets the glyph's fade once it has run.
  std::function<void()> _clearTweener;
  Tween _tweenerMove;
  ISkein<ShowPos, float, std::optional<float>> _show;
  ISkein<> _hide;
  ISkein<Ref<Payable>> _tapOnCoins;
  ISkein<float, float> _crossfade;
};
