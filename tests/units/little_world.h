#pragma once

#include "common/scene/managers.h"
#include "monarch/player.h"
#include "support/testing.h"

class Damageable;

/// A strip of flat ground with only the managers that units lean on, and the real templates of the units on it. The
/// ground lies where an island's does, at `Util::GroundY`, and runs from x -40 to 40.
///
///   LittleWorld world;
///   const Ref<Beggar> vagrant = world.Spawn<Beggar>("Prefabs/Characters/Beggar", 3.f);
class LittleWorld {
 public:
  LittleWorld();
  LittleWorld(const LittleWorld&) = delete;
  ~LittleWorld();

  /// An instance of a template at `x` and `y` above the ground, from its pool as the game would take it.
  Ref<SceneObject> Spawn(std::string_view templatePath, float x, float y = 0.f);
  template <class T>
  Ref<T> Spawn(std::string_view templatePath, float x, float y = 0.f) {
    return Spawn(templatePath, x, y)->GetComponent<T>();
  }

  /// The first monarch, on the island's first steed, with `coins` in the purse. No camera follows it and no input
  /// drives it.
  Ref<Player> SpawnMonarch(float x, int coins = 0);

  /// Moves the clock to `hour` of the day and lets a frame pass, in which the realm starts or ends its day as on an
  /// island. The clock stands between calls.
  static void SetHour(float hour);

  /// The least of a wall as the greed see one, at x 0: a structure of `hitPoints` that only `damagedBy` hurts, whose
  /// solid block is its child.
  static Ref<Damageable> SpawnWall(int hitPoints, std::string_view damagedBy);

  /// The first active component of that class, if there is one.
  template <class T>
  static Ref<T> Find() {
    const std::vector<Ref<T>> all = Scenes::FindComponents<T>();
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  static int Count() {
    return static_cast<int>(Scenes::FindComponents<T>().size());
  }

  Ref<SceneObject> managers;
  Ref<SceneObject> ground;
};
