#pragma once

#include "engine/engine.h"
#include "routine/handles.h"

class AudioEmitter;
class Deer;
class MainCamera;

/// The opening of a reign: the camera rests on two grazing deer until the player first tries to move, and then pans to
/// the monarch.
class IntroSequence : public Component {
  REFLECTED

 public:
  void RunIntro();
  /// Ends the intro if it has gone on for long enough, and tells whether it did.
  bool PlayerTriedToMove();
  void EndIntro();
  /// Ends it at once, without the pan.
  void AbortIntro();

  void OnCreate() override;

  float unresponsivePeriod = 0.f;  ///< How long moves are ignored, beyond the first two seconds.
  float skipButtonHoldDuration = 0.f;
  float moveHintDelay = 0.f;
  float panDelay = 0.f;

 private:
  /// `progress` turns 1 once a move would end the intro.
  Routine::Steps IntroMain(Routine::Return<int>& progress);
  Routine::Steps IntroEnding();
  void SpawnDeer(Vector3 clearing);
  static void FadeHintsOut();

  Ref<AudioEmitter> playerMovesSound;
  Ref<Deer> deerPrefab;

  ISkeinReturn<int> _introMain;
  ISkein<> _introEnding;
  Ref<MainCamera> _mainCamera;
  std::vector<Ref<Deer>> _deer;
  bool _ended = false;
};
