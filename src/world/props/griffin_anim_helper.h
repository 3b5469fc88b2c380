#pragma once

#include "net/rpcable.h"
#include "saves/persistent.h"

class Animator;
class AreaAnimTrigger;
class AudioEmitter;
class ParticleSystem;

struct GriffinAnimHelperData {
  bool hasFallen = false;
  int fallenReign = 0;
};

/// The griffin that falls from the sky before a monarch's eyes, once in each reign.
class GriffinAnimHelper : public Component, public Persistent::IBehaviour, public IRPCable {
 public:
  Ref<Animator> animator() const;

  // Called by the fall's clip.
  void OnFallEnd();
  void TriggerExplosion();
  void PlayWhimperAudio();

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnStart() override { ShowFallen(); }

  Ref<ParticleSystem> particles;        ///< Driven by the fall's clip.
  Ref<AudioEmitter> griffinCrashAudio;  ///< Driven by the fall's clip.
  Ref<AreaAnimTrigger> triggerArea;
  Ref<Animator> explosionAnimator;
  Ref<AudioEmitter> whimperAudio;

 private:
  void SetFallen(bool hasFallen);
  void ShowFallen();

  bool _hasFallen = false;
  int _fallenReign = 0;
};
