#pragma once

#include "engine/engine.h"

class Constellation;

/// The star field: more of it shows as the night deepens.
class Stars : public Component {
  REFLECTED

 public:
  void OnEnable() override;
  void OnStart() override;

 private:
  Task FollowNight();
  void Show(float starlight);

  Ref<Constellation> _constellation;
  bool on = true;
};
