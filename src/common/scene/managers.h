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

  // In the order of their initialisation. One that the scene lacks stays none.
  Ref<Holder> holder;
  Ref<Stats> stats;
  Ref<CaveHelper> caveHelper;
  Ref<World> world;
  Ref<PoolManager> pools;
  Ref<AchievementManager> achievements;
  Ref<Dominion> dominion;
  Ref<ShopPlanner> shopPlanner;
  Ref<Director> director;
  Ref<TutorialManager> tutorial;
  Ref<Game> game;
  Ref<AudioManager> audioManager;
  Ref<Blender> blender;
  Ref<AmbientManager> ambient;
  Ref<EnemyManager> enemies;
  Ref<TouchControls> touchControls;
  Ref<MoveBlockManager> moveBlockers;
  Ref<PayableManager> payables;
  Ref<PS4AchievementManager> ps4AchievementManager;
  Ref<ComponentCacher> compCacher;
  Ref<DroppableRegistrar> dropManager;
  Ref<RichPresence> richPresence;
  Ref<ChallengeManager> challenger;
  Ref<JobPriorities> jobPriorities;

  // Only looked up.
  Ref<ScreenManager> screen;
  Ref<Level> level;
  Ref<LightFaker> lightFaker;
  Ref<ProgressHelper> progressHelper;
  Ref<TargetCacher> targetCache;
  Ref<PrefabManager> prefabs;

  std::vector<Ref<Manager>> managers;  ///< Those that were found, in order.

 private:
  template <class T>
  void Find(Ref<T>& field);
  /// Lists each manager, after looking for it unless the scene has preset it.
  template <class... T>
  void Enlist(Ref<T>&... fields);
};
