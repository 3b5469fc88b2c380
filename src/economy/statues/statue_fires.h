#pragma once

#include "engine/engine.h"

class Fire;

/// The braziers of a statue, which burn while it is active.
class StatueFires {
 public:
  /// The first call finds the fires below `statue`, putting real ones in the place of placeholders.
  void SetLit(Ref<SceneObject> statue, bool lit);

 private:
  std::optional<std::vector<Ref<Fire>>> _fires;
};
