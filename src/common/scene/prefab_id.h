#pragma once

#include "engine/engine.h"

/// The number by which the template table and network messages name a template.
class PrefabID : public Component {
 public:
  int prefabID = 0;
};

/// The numbers that code needs to know.
namespace PrefabIDNames {

inline constexpr int Castle0 = 0;
inline constexpr int Castle1 = 1;
inline constexpr int Castle2 = 2;
inline constexpr int Castle3 = 3;
inline constexpr int Castle4 = 4;
inline constexpr int Castle5 = 5;
inline constexpr int Castle6 = 6;
inline constexpr int Castle7 = 48;

}  // namespace PrefabIDNames
