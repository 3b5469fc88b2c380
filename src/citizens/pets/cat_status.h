#pragma once

#include "engine/core/color.h"

/// What the realm remembers of a stolen cat until its portal falls.
struct CatSaveStatusData {
  bool domesticated = false;
  Color color;
};
