#pragma once

#include "saves/persistent.h"

struct TriggerGameStartData {
  bool enabled = true;  ///< It has not fired yet.
};

/// The place where a monarch who rides in from the intro starts the clock.
class TriggerGameStart : public Component, public Persistent::IBehaviour {
 public:
  void OnTriggerStay(Ref<Collider> other) override;
  SavedRecord RetrieveData() override { return _data; }
  void ApplyData(const SavedRecord& record) override { _data = record.As<TriggerGameStartData>(); }

 private:
  TriggerGameStartData _data;
};
