/*
 * Clears the old island, loads the biome's block scene beside the running one, and builds a new
 * island from it. A layout picks the blocks by seed, their contents are copied into the depth
 * layers, and a single random generator then serves scattering and randomizing in turn. Loading is
 * spread over frames, while Generate does its work within one call. Clearing, copying and lookup
 * share a table of layers that is filled on first use.
 */
#include "world/level/level.h"

#include "citizens/pets/dog.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/pool_manager.h"
#include "common/units/random_x.h"
#include "engine/physics/collider.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "presentation/scenery/parallax_2d.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_pool.h"
#include "units/droppables/chest.h"
#include "world/biome/biome_data.h"
#include "world/challenge/challenge_data.h"
#include "world/level/cloner.h"
#include "world/level/level_block.h"
#include "world/level/level_config.h"
#include "world/level/level_layout.h"
#include "world/level/scattered_object.h"
#include "world/level/scatterer.h"
#include "world/nature/tile.h"
#include "world/randomize/randomizer.h"
#include "world/world.h"

REFLECT(Level, Component) {
  FIELD(BlocksSceneName);
  FIELD(ground);
  FIELD(levelMonumentObjects);
}

namespace {

constexpr float DogDropHeight = 2.f;

struct StartingDog {
  DogType type;
  int preferedPlayer;
  int dogId;
  Color color;
};

void SetupDog(Ref<Dog> prefab, const StartingDog& start) {
  const Ref<Dog> dog = Instantiate(prefab, {0.f, DogDropHeight, prefab->z()}, 0.f, World::Current()->gameLayer);
  dog->setColor(start.color);
  dog->preferedPlayer = start.preferedPlayer;
  CampaignSaveData& campaign = *CampaignSaveData::current();
  campaign.SetDogStatus(DogPosition::Roaming, campaign.currentLand, start.color, start.type, start.preferedPlayer,
                        start.dogId);
  dog->SetupDog(start.dogId);
}

}  // namespace

void Level::GenerateCurrentConfig(int seed) {
  const Ref<LevelConfig> config = Managers::Inst()->game->currentLevelConfig;
  // Thrown before anything has been touched, so the old island and the flags stay as they were.
  if (!config) throw TracedError("Current level config is null");
  BlocksSceneName = BiomeData::Current()->blockName;
  isGenerating = true;
  hasFailed = false;
  ClearLevel();
  NetworkPostbox::RefreshStorage();
  StartTask(LoadBlocksAndGenerate(config, seed));
}

Task Level::LoadBlocksAndGenerate(Ref<LevelConfig> config, int seed) {
  if (Scenes::Exists(BlocksSceneName)) {
    Log::Info("F {0} Loading scene {1}", Time::frameCount(), BlocksSceneName);
    // Additive loading keeps the scene that holds this level and runs this task.
    const auto loading = Scenes::LoadAsync(BlocksSceneName, Scenes::Mode::Additive);
    while (!loading->isDone) co_yield Task::NextFrame();
    Log::Info("F {0} Load Complete", Time::frameCount());

    // Blocks switch themselves off when they are created, so the search has to take in inactive
    // objects. It also covers other loaded scenes, whose blocks are dropped next.
    std::vector<Ref<LevelBlock>> candidates = Scenes::FindComponents<LevelBlock>(true);
    std::erase_if(candidates, [blocks = Scenes::Find(BlocksSceneName)](const Ref<LevelBlock>& block) {
      return block->scene() != blocks;
    });
    // An exception, such as that of a block without tiles, ends as a failed generation here
    // instead of escaping the task, which would leave `isGenerating` set.
    hasFailed = !Guarded(this, [&] { Generate(candidates, config, seed); });
    if (hasFailed) UnloadBlocks();  // what placed them has not got to it
  } else {
    Log::Error("The block scene {0} is missing, so no island can be built", BlocksSceneName);
    hasFailed = true;
  }
  // Reached after success and failure alike, so whoever waits for it must look at `hasFailed` as
  // well.
  isGenerating = false;
}

void Level::Generate(const std::vector<Ref<LevelBlock>>& candidates, Ref<LevelConfig> config, int seed) {
  const LevelLayout layout(candidates, config, seed);
  // The layout reports the seed it really used, which differs from the argument when that is -1.
  _cachedCurrentLevelSeed = layout.cachedRandomSeed;
  // Scattering and randomizing below both draw from this member. Adding, dropping or swapping a
  // draw changes the later ones, and with them the island that a seed gives.
  CountedRandom& random = _cachedCurrentLayoutRandom.emplace(layout.localRandCache);
  Log::Info("Generating with seed {0}", _cachedCurrentLevelSeed);

  PlaceBlocks(layout.GetBlocks());
  // The contents have been copied by now. The candidates and the layout's blocks must not be used
  // after this, since their scene goes away.
  UnloadBlocks();

  std::vector<Ref<Tile>> tiles = GetComponentsInChildren<Tile>();
  // Children come grouped by layer, not by place. Sorting gives the scatterer the tiles from left
  // to right, and equal edges keep their order.
  std::ranges::stable_sort(tiles, {}, [](const Ref<Tile>& tile) { return tile->GetLeft(); });
  Scatterer scatterer(this, random);
  scatterer.HandleForcedScatterObjects(*config);
  scatterer.AddScatteredObjects(tiles);
  Randomizer::RandomizeChildren(object(), random);

  PlaceMonument(*config);
  ShareOutGems(config->gemCount);
  SetupStartingDogs();
}

void Level::PlaceBlocks(const std::vector<Ref<LevelBlock>>& blocks) {
  int width = 0, leftEnd = 0;
  for (const Ref<LevelBlock>& block : blocks) {
    // With widths 20, 30 and 10 and the second block centred, the left end is -15 - 20 = -35, and
    // the centred block spans -15 to 15. Without a centred block the island begins at 0. The
    // halving drops a remainder, so a width of 31 spans -15 to 16.
    if (block->absoluteCenter) leftEnd = block->GetWidth() / -2 - width;
    width += block->GetWidth();
  }

  // The ground is placed by its middle: in the example above 60 / 2 - 35 = -5, which covers -35 to
  // 25.
  ground->setPosition({float(width) / 2.f + float(leftEnd), 0.f, 0.f});
  const Ref<BoxCollider> box = ground->GetComponent<BoxCollider>();
  box->setOffset({0.f, World::GroundLevelHeight / 2.f});
  box->setSize({float(width), World::GroundLevelHeight});

  int x = leftEnd;
  for (const Ref<LevelBlock>& block : blocks) {
    // Subtracting the block's authored left edge makes its copy begin exactly at x, wherever the
    // block lay in its own scene.
    block->CloneInto(*this, float(x) - block->GetLeft());
    x += block->GetWidth();
  }
}

// The blocks are the scene's own top-level objects, so they go with it.
void Level::UnloadBlocks() {
  const Ref<Scene> blocks = Scenes::Find(BlocksSceneName);
  // After a failure this can be the second call, with the scene already gone.
  if (!blocks) return;
  Scenes::Unload(blocks);
  AudioPool::Clean();
}

void Level::PlaceMonument(const LevelConfig& config) {
  // An id outside the list, such as -1, means an island without a monument.
  if (config.islandMonumentID < 0 || config.islandMonumentID >= int(levelMonumentObjects.size())) return;
  const auto monument =
      Instantiate(levelMonumentObjects[config.islandMonumentID], GetLayer(ContentLayers::BackgroundMonumentLayer));
  // The position has to be set before pinning, which fixes depth and height.
  monument->setLocalPosition({});
  Cloner::Pin(monument->object());
}

void Level::ShareOutGems(int gemCount) {
  std::vector<Ref<Chest>> chests = GetComponentsInChildren<Chest>();
  std::erase_if(chests, [](const Ref<Chest>& chest) { return !chest->isGems; });
  const int count = int(chests.size());
  // Seven gems in three chests become 3, 2 and 2. Without gem chests the loop does not run, so
  // nothing is divided by zero.
  for (int i = 0; i < count && gemCount > 0; ++i) chests[i]->coins = gemCount / count + (i < gemCount % count ? 1 : 0);
}

void Level::SetupStartingDogs() {
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  // Starting dogs belong to challenges, and to the first land of the campaign. One machine, that
  // with world authority, creates them.
  if (!challenge || !NetworkBigBoss::HasWorldAuth() || CampaignSaveData::current()->currentLand != 0) return;
  const Holder& holder = *Managers::Inst()->holder;
  const BiomeData& biome = *BiomeData::Current();
  if (challenge->GetOption(OptionalBehaviours::StartWithDog)) {
    // The layout's generator is not used for the colour, so this choice does not disturb the
    // seeded sequence.
    SetupDog(holder.dogPrefab, {DogType::Dog, 1, 0, RandomX::RandomElement(biome.DogColors())});
  } else if (challenge->GetOption(OptionalBehaviours::StartWithWolfPup)) {
    // In a multiplayer challenge each of the two players gets a pup, and the biome must then list
    // two pup colours.
    for (int pup = 0; pup < (ChallengeData::InMpChallenge() ? 2 : 1); ++pup) {
      SetupDog(holder.wolfPupPrefab, {DogType::WolfPup, pup + 1, pup, biome.WolfPupColors().at(pup)});
    }
  }
}

void Level::ClearLevel() {
  std::vector<Ref<SceneObject>> contents;
  for (const auto& [layerName, layer] : ValidateLayers()) {
    // Collected first and removed afterwards, because removal changes the lists of children being
    // walked here.
    contents.insert(contents.end(), layer->children().begin(), layer->children().end());
    // Copies are placed relative to their layer's position, so a layer still shifted by parallax
    // would displace the next island.
    if (layer->GetComponent<Parallax2D>()) layer->setX(0.f);
  }
  for (const Ref<SceneObject>& content : contents) {
    // One object that fails to go must not keep the rest of the old island in place.
    try {
      if (content) Pool::DespawnOrDestroyImmediate(content);
    } catch (const std::exception& error) {
      Log::Error("Exception caught during level clear: \r\n{0}", error);
    }
  }

  const Managers& managers = *Managers::Inst();
  AudioPool::Clean();
  managers.pools->ResetPools();
  managers.dominion->ResetLists();
  managers.world->FlushGrass();
}

void Level::OnLevelLoaded(bool fromSave) {
  for (const auto& [layerName, layer] : ValidateLayers()) {
    if (const auto parallax = layer->GetComponent<Parallax2D>()) parallax->OnLevelLoaded(fromSave);
  }
}

const OrderedMap<std::string, Ref<SceneObject>>& Level::ValidateLayers() {
  if (!_contentLayers.empty()) return _contentLayers;
  for (const ContentLayers layer : EnumValues<ContentLayers>()) {
    // A layer that the level lacks is left out, and GetLayer then returns none. Once the table has
    // an entry it is not rebuilt, so layers added or renamed later go unnoticed.
    if (const Ref<SceneObject> child = FindChild(EnumName(layer))) _contentLayers[child->name()] = child;
  }
  return _contentLayers;
}

Ref<SceneObject> Level::GetLayer(ContentLayers layer) { return GetLayer(EnumName(layer)); }

Ref<SceneObject> Level::GetLayer(const std::string& name) {
  const Ref<SceneObject>* layer = ValidateLayers().Find(name);
  return layer ? *layer : nullptr;
}

// Needs at least one layer. Of two equally near, the first in the table wins.
Ref<SceneObject> Level::GetClosestLayer(float z) {
  return std::ranges::min_element(ValidateLayers(), {},
                                  [z](const auto& entry) { return std::abs(entry.second->z() - z); })
      ->second;
}

void Level::AddParallaxLayer(Ref<Parallax2D> layer) {
  // Keeping a layer at most once in the list means that one removal is enough.
  if (std::ranges::find(parallaxLayers, layer) == parallaxLayers.end()) return parallaxLayers.push_back(layer);
  Log::Error("Tried adding {0} parallaxing layer that is already added!", layer);
}

void Level::RemoveParallaxLayer(Ref<Parallax2D> layer) {
  if (std::erase(parallaxLayers, layer) == 0)
    Log::Error("Tried removing {0} parallaxing layer that doesnt exist!", layer);
}
