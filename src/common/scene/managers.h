#pragma once

#include "common/scene/manager.h"
#include "common/scene/singleton_component.h"

class AchievementManager;
class AmbientManager;
class AudioManager;
class Blender;
class CaveHelper;
class ChallengeManager;
class ComponentCacher;
class Director;
class Dominion;
class DroppableRegistrar;
class EnemyManager;
class Game;
class Holder;
class JobPriorities;
class Level;
class LightFaker;
class MoveBlockManager;
class PS4AchievementManager;
class PayableManager;
class PoolManager;
class PrefabManager;
class ProgressHelper;
class RichPresence;
class ScreenManager;
class ShopPlanner;
class Stats;
class TargetCacher;
class TouchControls;
class TutorialManager;
class World;

/// The registry through which everything reaches the managers of the scene "main": `Managers::Inst()->dominion`.
class Managers : public SingletonComponent<Managers> {
 public:
  /// Whether a second monarch takes part, on this device or as either end of an online game.
  static bool IsP2Active();
  /// Whether a second monarch plays in this peer's world.
  static bool IsP2Playing();

  /// Tells each manager in order, and then the level, that the island stands.
  void OnLevelLoaded(bool fromSave);
  /// Switches the level and the managers off, before their scene is unloaded.
  void PrepareUnload();
  /// Runs a task for code that has no component of its own.
  static TaskHandle RunStaticRoutine(Task routine) { return Inst()->StartTask(std::move(routine)); }

  /// Everything else in the scene may count on initialised managers.
  int activationOrder() const override { return deviceOrder / 2; }
  void OnCreate() override;

  static inline bool COOP_ENABLED = false;         ///< Two players share this device.
  static inline bool TABLET_COOP_ENABLED = false;  ///< They face each other across a tablet.
  static inline bool IS_COOP_SKY_2_SKY = false;    ///< One of their views is upside down.

  // The scene may preset any of these. A manager that it lacks stays none.
  Ref<World> world;
  Ref<CaveHelper> caveHelper;
  Ref<Director> director;
  Ref<EnemyManager> enemies;
  Ref<Blender> blender;
  Ref<Holder> holder;
  Ref<Dominion> dominion;
  Ref<ShopPlanner> shopPlanner;
  Ref<MoveBlockManager> moveBlockers;
  Ref<Stats> stats;
  Ref<TutorialManager> tutorial;
  Ref<Game> game;
  Ref<AudioManager> audioManager;
  Ref<PayableManager> payables;
  Ref<AmbientManager> ambient;
  Ref<AchievementManager> achievements;
  Ref<ChallengeManager> challenger;
  Ref<TouchControls> touchControls;
  Ref<LightFaker> lightFaker;  ///< Only looked up, and always afresh.
  Ref<DroppableRegistrar> dropManager;
  Ref<TargetCacher> targetCache;  ///< Only looked up, and always afresh.
  Ref<PrefabManager> prefabs;     ///< The first below the registry, always afresh.
  Ref<ComponentCacher> compCacher;
  Ref<ProgressHelper> progressHelper;  ///< Only looked up, and always afresh.
  Ref<RichPresence> richPresence;
  Ref<JobPriorities> jobPriorities;
  Ref<PoolManager> pools;
  Ref<ScreenManager> screen;  ///< Only looked up, and always afresh.
  Ref<PS4AchievementManager> ps4AchievementManager;

  std::vector<Ref<Manager>> managers;  ///< Those that were found and initialised, in order.

  /// The level, always looked up afresh.
  Ref<Level> level() const { return _level; }

 private:
  REFLECTED
  template <class T>
  void Find(Ref<T>& field);
  /// Looks for each manager unless the scene has preset it, and initialises and lists it before the next is looked up.
  template <class... T>
  void FindAndInit(Ref<T>&... fields);

  Ref<Level> _level;
};
