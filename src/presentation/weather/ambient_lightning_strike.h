/*
 * Holds the settings and the last drawn look of a bolt that either draws its own appearance or is
 * given one by a host call.
 */
#pragma once

#include "net/authority_req.h"
#include "net/rpcable.h"

class Animator;
class AudioEmitter;
class ThunderstormFlash;

/// A harmless bolt in the distance. The host picks its look and its flashes, and the client shows the same.
class AmbientLightningStrike : public Component, public IRPCable, public IAuthorityReq {
  REFLECTED

 public:
  void Spawn();

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void OnCreate() override;
  void OnEnable() override;

 private:
  static constexpr float _spawnDelay = 1.f;
  // Counted from enabling, not from the strike, so it has to exceed _spawnDelay: 5 - 1 leaves 4
  // seconds after the strike.
  static constexpr float _despawnTime = 5.f;

  void RandomizeAppearance();
  void PlaySoundEffect();
  void Flash(int flashCount);
  void SendLightningStrike();
  void RecvLightningStrike(float scaleX, int variationIndex, int flashCount);

  int _numVariations = 1;
  Ref<AudioEmitter> _soundEffect;
  float _maxBrightnessPercent = 0.6f;
  // The exact count, or the highest one when randomised; a received count may not exceed it.
  int _numFlashes = 2;
  bool _randomizeNumFlashes = true;
  float _fadeInDuration = 0.1f, _fadeOutDuration = 0.1f, _pauseBetweenFlashes = 0.25f;

  Ref<Animator> _animator;
  std::vector<Ref<ThunderstormFlash>> _flashers;
  int _flashCount = 0;
  int _variationIndex = 0;

  // The two ints must be sent in the receiver's order, since swapping them would still compile.
  HostCall<float, int, int> _lightningStrike{this, &AmbientLightningStrike::RecvLightningStrike};
};
