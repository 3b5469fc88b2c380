#pragma once

#include "engine/engine.h"

class Damageable;
enum class Stat;

/// A living citizen's entry in the head count of its profession and on the enemies' list of targets.
class Enlistment {
 public:
  enum class Appeal { None, Low, Priority };

  void Enlist(Ref<SceneObject> citizen, Stat headCount, Appeal appeal);
  /// Does nothing for a citizen that is not enlisted, or whose realm has gone.
  void Discharge();

 private:
  std::optional<Stat> _headCount;
  Appeal _appeal = Appeal::None;
  Ref<Damageable> _target;
};
