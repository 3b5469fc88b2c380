#pragma once

#include "routine/routine.h"

/// One panel's place on the menu's stack, for use inside that panel's routine.
class PanelLevel {
 public:
  /// Raises the depth by one.
  static PanelLevel Open(SkeinValue<int>& depth) {
    const int level = depth.value() + 1;
    depth.setValue(level);
    return {depth, level};
  }
  PanelLevel(SkeinValue<int>& depth, int level) : _depth(&depth), _level(level) {}

  int level() const { return _level; }
  bool isClosed() const { return _depth->value() < _level; }
  /// Met at once when the panel has been closed already, as after a press that closed it.
  Wait UntilClosed() const {
    return Wait::Until().Smaller(*_depth, _level, {.allowPreMetNow = true, .allowPreMetLater = true});
  }
  Wait UntilPressOrClosed(int pressArgument) const { return Wait::Until().ArgChange(pressArgument) | UntilClosed(); }

 private:
  SkeinValue<int>* _depth;  // the menu's, which outlives every panel
  int _level;
};
