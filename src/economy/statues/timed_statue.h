#pragma once

#include "economy/statues/statue.h"

class TextMesh;

/// A statue that takes no gems, and whose blessing lasts only some days, counted down on its plinth.
class TimedStatue : public Statue {
  REFLECTED

 public:
  void Pay() override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnDayStart();
  void ShowDaysLeft(int days);
  void RecvDeactivate();

  HostCall<> _deactivateCall{this, &TimedStatue::RecvDeactivate};

  int _expiresAfterDays = 2;
  Ref<TextMesh> _textMesh;
  int _daysLeft = -1;
};
