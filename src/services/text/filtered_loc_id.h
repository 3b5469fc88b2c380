#pragma once

#include <string>

/// A text key, as data assets name their texts. Content writes just the key.
struct FilteredLocID {
  std::string locId;
};
