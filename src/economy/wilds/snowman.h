#pragma once

#include "economy/payable.h"
#include "saves/persistent.h"

struct SnowmanData {
  bool hasHat = true;
};

/// A snowman who gives his red hat to the nearest monarch, and dyes the realm's banners to match.
class Snowman : public Payable, public Persistent::IBehaviour {
 public:
  bool CanPay(Ref<Player> player) override { return Payable::CanPay(player) && _hasHat; }
  void Pay() override;

  void OnCreate() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

 private:
  Task PlayerPicksUpHat();

  Ref<SceneObject> _hat;
  bool _hasHat = true;
};
