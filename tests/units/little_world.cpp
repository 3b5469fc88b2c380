#include "units/little_world.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/pool_manager.h"
#include "common/units/util.h"
#include "flow/game.h"
#include "monarch/steeds/steed.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/events/skein_behaviour_time.h"
#include "units/damageable.h"
#include "units/wallet/wallet.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"
#include "world/level/level_config.h"
#include "world/world.h"

namespace {

// The real templates of the units, with a holder that knows only them.
// The first biome, for the figures on the steeds, the crowns and the colours of animals. It is there before the
// managers, whose pools ask it for their templates, as on an island.
constexpr std::string_view BiomesYaml = R"(
name: Biomes
components:
  BiomeHolder:
    _difficultyLevels: [{difficultyLevel: Normal, difficultyName: Normal}]
    biomePathStrings: [Biomes/OakAndBirch]
)";

constexpr std::string_view WorldYaml = R"(
name: Little World
children:
  - {extends: Prefabs/Managers/ChallengeHolder}
  - name: Managers
    components: {Managers: {}}
    children:
      - name: Holder
        components:
          Holder:
            charactersList: [Prefabs/Characters/Beggar, Prefabs/Characters/Peasant, Prefabs/Characters/Archer,
                             Prefabs/Characters/Worker, Prefabs/Characters/Farmer, Prefabs/Characters/Pikeman,
                             Prefabs/Characters/Squire, Prefabs/Characters/Knight]
            trollPrefab: Prefabs/Enemies/Troll
            trollPeasantPrefab: Prefabs/Enemies/TrollPeasant
            coinPrefab: Prefabs/Objects/Coin
            gemPrefab: Prefabs/Objects/Gem
            splashMidPrefab: Prefabs/Effects/Splash
            buildingDustPrefab: Prefabs/Effects/BuildingDust
            promoteSparklesPrefab: Prefabs/Effects/PromoteSparkles
      - {extends: Prefabs/Managers/Stats}
      - {extends: Prefabs/Managers/PoolManager}
      - {name: Dominion, components: {Dominion: {ghostPrefab: Prefabs/Wildlife/Ghost}}}
      # Without shops to plan: it is only told when a day starts.
      - {name: ShopPlanner, components: {ShopPlanner: {}}}
      - {extends: Prefabs/Managers/Director}
      - {extends: Prefabs/Managers/ComponentCacher}
      - {name: Tutorial, components: {TutorialManager: {}}}
      - {name: CaveHelper, components: {CaveHelper: {}}}
      - {extends: Prefabs/Managers/EnemyManager}
      # Only to be asked whether a run is being played: nothing here plays one.
      - {name: Game, components: {Game: {enabled: false}, IntroSequence: {enabled: false}}}
      - {extends: Prefabs/Managers/TargetCacher}
      - {extends: Prefabs/Managers/DroppableRegistrar}
      - {extends: Prefabs/Managers/MoveBlockManager}
      - {extends: Prefabs/Managers/JobPriorities}
      # Only for its game layer: without an island it has no seasons or wind to keep.
      - {name: World, components: {World: {enabled: false}}}
  - {name: GameLayer, tag: GameLayer}
  # A view that only shakes: nothing is drawn.
  - name: Cameras
    components: {CameraMarshaller: {cameraRefs: [./One]}}
    children: [{name: One, components: {Camera: {}, MainCamera: {enabled: false}}}]
  - name: Ground
    tag: Ground
    layer: Ground
    components:
      BoxCollider: {size: [80, 1], offset: [0, 0.375]}
)";

}  // namespace

LittleWorld::LittleWorld() {
  // The managers' routines run on the game's clock, which is there before them on an island.
  if (!SkeinBehaviourTime::anyExist()) SkeinBehaviourTime::CreateDefault();
  // Until every remote call of the realm can name its enumerations, registering them faults; nothing of the units
  // depends on those calls.
  {
    LogCapture quiet;  // it is loaded on the spot, where an island would have loaded it before
    ::Spawn(BiomesYaml);
    BiomeHolder::Inst()->LoadedBiome();
  }
  Ref<SceneObject> world;
  {
    LogCapture setUp(LogCapture::ExpectFaults);
    world = ::Spawn(WorldYaml);
    for (const Log::Entry& entry : setUp.entries) {
      if (entry.level == Log::Level::Fault && entry.message.find("has no ENUM_NAMES") == std::string::npos) {
        ADD_FAILURE() << "Setting up the little world: " << entry.message;
      }
    }
  }
  managers = world->FindChild("Managers");
  ground = world->FindChild("Ground");
  // Outside the scene "main" the pools wait for an island to be built; this world has none.
  Managers::Inst()->pools->InitPools();
  // The calendar of a first island, which the clock reads as a day starts.
  Managers::Inst()->game->OverrideCurrentConfig(Content::Load<LevelConfig>("Biomes/Islands/OakAndBirch1"));
  // It is a quiet day, and as on any island the clock has run a while: timers that start at 0 are due.
  Managers::Inst()->dominion->BecomeSafe();
  RunSeconds(2.f);
}

LittleWorld::~LittleWorld() { Scenes::UnloadAll(); }

void LittleWorld::SetHour(float hour) {
  Managers::Inst()->director->AdvanceTimeTo(hour);
  RunFrames(1);
}

Ref<SceneObject> LittleWorld::Spawn(std::string_view templatePath, float x, float y) {
  const Ref<SceneObject> prefab = Content::Load<SceneObject>(templatePath);
  const Ref<SceneObject> unit = Pool::SpawnGO(prefab, {x, Util::GroundY + y, 0.f}, 0.f, Find<World>()->gameLayer);
  return unit;
}

Ref<Player> LittleWorld::SpawnMonarch(float x, int coins) {
  const Ref<Player> monarch = Spawn<Player>("Prefabs/Monarch/Monarch", x);
  monarch->playerId = 0;
  monarch->Ride(Spawn<Steed>("Prefabs/Steeds/Horse Regular", x), false, false);
  Managers::Inst()->dominion->playerOne = monarch;
  monarch->GetComponent<Wallet>()->setCoins(coins);
  return monarch;
}

Ref<Damageable> LittleWorld::SpawnWall(int hitPoints, std::string_view damagedBy) {
  return ::Spawn(Format(R"(
name: Wall
tag: Wall
position: [0, 0.875, 0]
components:
  Damageable: {{useHitPoints: true, initialHitPoints: {0}, surface: Structure, damagedBy: [{1}]}}
children:
  - {{name: Block, layer: Obstacles, components: {{BoxCollider: {{size: [0.4, 2], offset: [0, 1]}}}}}}
)",
                        hitPoints, damagedBy))
      ->GetComponent<Damageable>();
}
