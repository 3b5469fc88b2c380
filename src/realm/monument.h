#pragma once

#include "saves/persistent.h"

class Animator;
class AudioEmitter;

struct MonumentData {
  bool activated = false;
  int currentDay = 0;  ///< The days that are left.
};

/// A landmark in the distance that shows how long a doomed island has left. The time statue counts it down.
class Monument : public Component, public Persistent::IBehaviour {
 public:
  void Activate();
  void Deactivate();
  void UpdateDaysLeft(int daysLeft);

  // For the events of its clips.
  void Explode() { UpdateDaysLeft(0); }
  void TriggerShake();

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void OnCreate() override;
  void OnDestroy() override;

  bool activated = false;
  float shakeStrength = 1.f;
  float shakeDuration = 2.f;

 protected:
  virtual void UpdateDaysLeftAudio(int) {}

 private:
  void UpdateAnimator();

  Ref<Animator> animator;
};

/// A monument that rumbles ever louder as its days run out.
class MonumentVolcano : public Monument {
 public:
  Ref<AudioEmitter> rumbleStartSound;
  Ref<AudioEmitter> rumbleLoop1Sound, rumbleLoop2Sound, rumbleLoop3Sound;

 protected:
  void UpdateDaysLeftAudio(int daysLeft) override;

 private:
  std::array<Ref<AudioEmitter>, 3> _rumbleLoopsPlaying;
  int previousDaysLeft = 0;
};
