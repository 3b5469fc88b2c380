#pragma once

#include "engine/engine.h"

class Sprite;

/// A crossing that the world knows of, since walls beside one show their roots.
class Bridge : public Component {
 public:
  void OnCreate() override;
  void OnDestroy() override;

  // Authored with the bridge; nothing reads them.
  std::vector<Ref<Sprite>> slopes;
  std::vector<Ref<Sprite>> woodenBridge;
  int width = 0;
};
