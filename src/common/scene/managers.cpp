/*
 * Builds the scene's registry of managers and passes the level's events on to them. OnCreate finds
 * and initialises the managers one after another in a fixed order and collects them in `managers`;
 * the remaining references are looked up after that. OnLevelLoaded later walks the same list, so
 * the order of initialisation is also the order of notification. The two-player questions combine
 * a static flag with the state of the network.
 */
#include "common/scene/managers.h"

#include "citizens/jobs/job_priorities.h"
#include "citizens/move_block_manager.h"
#include "common/scene/pool_manager.h"
#include "common/units/component_cacher.h"
#include "common/units/target_cacher.h"
#include "economy/payable_manager.h"
#include "economy/shops/shop_planner.h"
#include "enemies/waves/enemy_manager.h"
#include "flow/game.h"
#include "flow/progress_helper.h"
#include "net/network_big_boss.h"
#include "platform/playstation/ps4_achievement_manager.h"
#include "platform/rich_presence.h"
#include "platform/stats/achievement_manager.h"
#include "platform/stats/stats.h"
#include "presentation/blend/blender.h"
#include "presentation/camera/screen_manager.h"
#include "presentation/light/light_faker.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "services/audio/ambient_manager.h"
#include "services/audio/audio_manager.h"
#include "services/input/touch_controls.h"
#include "units/droppables/droppable_registrar.h"
#include "wildlife/guide/tutorial_manager.h"
#include "world/cave/cave_helper.h"
#include "world/challenge/challenge_manager.h"
#include "world/level/level.h"
#include "world/level/prefab_manager.h"
#include "world/world.h"

REFLECT(Managers, Component) {
  FIELD(world);
  FIELD(caveHelper);
  FIELD(director);
  FIELD(enemies);
  FIELD(blender);
  FIELD(holder);
  FIELD(dominion);
  FIELD(shopPlanner);
  FIELD(moveBlockers);
  FIELD(stats);
  FIELD(tutorial);
  FIELD(game);
  FIELD(audioManager);
  FIELD(payables);
  FIELD(ambient);
  FIELD(achievements);
  FIELD(challenger);
  FIELD(touchControls);
  FIELD(lightFaker);
  FIELD(dropManager);
  FIELD(targetCache);
  FIELD(prefabs);
  FIELD(compCacher);
  FIELD(progressHelper);
  FIELD(richPresence);
  FIELD(jobPriorities);
  FIELD(pools);
  FIELD(screen);
  FIELD(ps4AchievementManager);
  FIELD(_level);
}

// An online client without world authority counts here even while IsP2Playing is false: with
// COOP_ENABLED off and no client present, the missing authority alone makes this true.
bool Managers::IsP2Active() { return IsP2Playing() || !NetworkBigBoss::HasWorldAuth(); }

bool Managers::IsP2Playing() { return COOP_ENABLED || NetworkBigBoss::IsClientPresent(); }

// Searches the registry's direct children from last to first, so the last one that carries a T
// wins, and then falls back on the whole scene. The assignment inside the condition overwrites the
// field with each attempt, so an old value does not survive a failed search.
template <class T>
void Managers::Find(Ref<T>& field) {
  const auto& children = object()->children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if ((field = (*child)->GetComponent<T>())) return;
  }
  field = Scenes::FindComponent<T>();
}

// The comma fold runs from left to right and completes one field before it starts the next, so the
// order of the arguments is the order of initialisation. A manager that is not found is skipped
// and not listed.
template <class... T>
void Managers::FindAndInit(Ref<T>&... fields) {
  const auto findAndInit = [this](auto& field) {
    if (!field) Find(field);
    if (!field) return;
    Guarded(field.get(), [&] { field->Init(); });
    managers.push_back(field);
  };
  (findAndInit(fields), ...);
}

void Managers::OnCreate() {
  SingletonComponent::OnCreate();
  Log::Info("Managers.Inst.InitAll() {0}", Time::frameCount());

  // Emptied first, so that running this again lists no manager twice. The call below passes 24
  // fields, which fit the reserved space without the list growing.
  managers.clear();
  managers.reserve(31);
  // An Init may use the managers above it, which have been initialised, but none below it.
  FindAndInit(holder, stats, caveHelper, world, pools, achievements, dominion, shopPlanner, director, tutorial, game,
              audioManager, blender, ambient, enemies, touchControls, moveBlockers, payables, ps4AchievementManager,
              compCacher, dropManager, richPresence, challenger, jobPriorities);
  Find(screen);
  Find(_level);
  Find(lightFaker);
  Find(progressHelper);
  Find(targetCache);
  prefabs = GetComponentInChildren<PrefabManager>();
}

void Managers::OnLevelLoaded(bool fromSave) {
  for (const Ref<Manager>& manager : managers) Guarded(manager.get(), [&] { manager->OnLevelLoaded(); });
  _level->OnLevelLoaded(fromSave);
}

// The level goes first, so its objects are switched off while the registry's own object is still
// active.
void Managers::PrepareUnload() {
  if (_level) _level->object()->SetActive(false);
  object()->SetActive(false);
}
