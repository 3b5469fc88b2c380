#pragma once

#include "routine/handles.h"
#include "saves/persistent.h"

class Ghost;
class GhostHintData;

struct GhostHintTriggerData {
  bool IsGhostHintEnabled = true;
  std::string hintDataPath;
};

/// Offers a hint about its object to the guide ghost, from a second after it starts until it is disabled.
class GhostHintTrigger : public Component, public Persistent::IBehaviour {
 public:
  void SetIsGhostHintEnabled(bool hintEnabled) { _isGhostHintEnabled = hintEnabled; }

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  Ref<GhostHintData> hintData;

 private:
  REFLECTED

  Routine::Steps Behaviour();
  bool IsPlayerCloseEnough() const;

  bool _isGhostHintEnabled = true;
  bool _activateOnlyWhenPlayerNear = false;
  float _activationDistance = 3.f;

  Ref<Ghost> registeredGhost;
  bool requeOnEnable = false;  ///< It left the queue when it was disabled.
  ISkein<> _behaviour;
};
