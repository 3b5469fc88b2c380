/*
 * Prepares the templates and assets that other systems share, and finds them by name or tag. Init
 * indexes the loaded waves and the music and registers the sparkles message. The table of
 * characters is filled later, when the manager starts, because it also takes in the current
 * biome's characters; until then a lookup by tag finds nothing. SpawnRemotePromoteSparkles sends a
 * position, and SpawnPromoteSparkles shows the effect where the message arrives.
 */
#include "realm/holder.h"

#include "buildings/farms/farmland.h"
#include "citizens/character.h"
#include "citizens/pets/cat.h"
#include "citizens/pets/dog.h"
#include "common/scene/pool.h"
#include "economy/hermits/hermit.h"
#include "economy/lock_indicator.h"
#include "economy/merchant/merchant.h"
#include "economy/teleporters/payable_teleporter.h"
#include "economy/teleporters/teleporter_rift.h"
#include "enemies/waves/wave.h"
#include "engine/content/loaded.h"
#include "engine/render/font.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "net/static_calls.h"
#include "presentation/camera/dominion_render_pipeline.h"
#include "presentation/light/fire.h"
#include "presentation/weather/snow.h"
#include "services/audio/audio_emitter.h"
#include "units/droppables/coin.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"
#include "world/nature/grass.h"

REFLECT(Holder, Manager) {
  FIELD(grassPrefab);
  FIELD(snowPrefab);
  FIELD(charactersList);
  FIELD(dogPrefab);
  FIELD(wolfPupPrefab);
  FIELD(catPrefab);
  FIELD(coinPrefab);
  FIELD(gemPrefab);
  FIELD(christmasPresentPrefab);
  FIELD(splashMidPrefab);
  FIELD(buildingDustPrefab);
  FIELD(coinIndicator);
  FIELD(gemIndicator);
  FIELD(lockIndicator);
  FIELD(merchant);
  FIELD(firePrefab);
  FIELD(fireNoSmokePrefab);
  FIELD(trollPrefab);
  FIELD(trollPeasantPrefab);
  FIELD(promoteSparklesPrefab);
  FIELD(teleporterRiftPrefab);
  FIELD(teleporterPrefab);
  FIELD(wallPrefabs);
  FIELD(hornWallPrefabs);
  FIELD(towerPrefabs);
  FIELD(farmlandPrefab);
  FIELD(hermits);
  FIELD(grassSprites);
  FIELD(music);
  FIELD(campaignMapLandPrefabs);
  FIELD(renderPipeline);
}

namespace {

template <class T>
Ref<T> Named(const std::unordered_map<std::string, Ref<T>>& assets, const std::string& name) {
  // A find and not an index with brackets, which would add an empty entry for each unknown name.
  const auto entry = assets.find(name);
  return entry != assets.end() ? entry->second : nullptr;
}

template <class T>
void IndexByName(std::unordered_map<std::string, Ref<T>>& index, const std::vector<Ref<T>>& assets) {
  // Without this, indexing the same assets a second time would report each of them as a duplicate.
  index.clear();
  for (const Ref<T>& asset : assets) {
    // Empty entries are skipped. Of two assets with one name the first keeps its place, and the
    // second is reported.
    if (asset && !index.try_emplace(asset->name(), asset).second) Log::Fault("There are two of the name '{0}'", asset);
  }
}

}  // namespace

void Holder::Init() {
  // Only what is loaded already: reading every wave in the content would load all that they name along with them.
  _allWaves = Content::Loaded<Wave>();
  IndexByName(_waves, _allWaves);
  IndexByName(_music, music);
  InitializePixelFonts();
  StaticCalls::PromoteSparkles.Register(this, &Holder::SpawnPromoteSparkles);
}

void Holder::InitializePixelFonts() {
  // Each draws in whole pixels already, so it is never smoothed; one missing is a fault of the content.
  for (const char* path :
       {"Fonts/Dominion", "Fonts/stgotic", "Fonts/DominionMenu", "Fonts/Zpix", "Fonts/YDIWebDotum"}) {
    Content::Load<Font>(path);
  }
}

void Holder::InitializeTagCharacterPairs() {
  if (const auto assets = BiomeHolder::Inst() ? BiomeHolder::Inst()->curBiomeAssets : nullptr) {
    // Appends to the list itself, so this is meant to run once per holder; a second run would add
    // the biome's characters again.
    charactersList.insert(charactersList.end(), assets->uniqueCharacters.begin(), assets->uniqueCharacters.end());
  } else {
    Log::Error("Current Biome Assets havent been Initialized");
  }
  // A later entry replaces an earlier one with the same tag. The biome's characters come last, so
  // they take precedence over the common ones.
  for (const Ref<Character>& character : charactersList) tagCharacterPairs[character->tag()] = character;
}

Ref<Character> Holder::GetCharacterByTag(std::string_view tag) {
  const auto entry = tagCharacterPairs.find(tag);
  // The map's transparent comparison lets it search by string_view without building a string.
  if (entry != tagCharacterPairs.end()) return entry->second;
  Log::Error("Unknown Character Tag: {0}", tag);
  return nullptr;
}

Ref<Wave> Holder::GetWave(const std::string& name) const { return Named(_waves, name); }

Ref<AudioEmitter> Holder::GetMusic(const std::string& name) const { return Named(_music, name); }

// Only sends; the caller shows the sparkles on its own side if it wants them there too.
void Holder::SpawnRemotePromoteSparkles(Vector3 position) { StaticCalls::PromoteSparkles.Send(position); }

void Holder::SpawnPromoteSparkles(Vector3 position) {
  // If the pool gives no object, the effect is left out. The prefab must carry a ParticleSystem.
  if (const Ref<SceneObject> sparkles = Pool::SpawnGO(promoteSparklesPrefab, position))
    sparkles->GetComponent<ParticleSystem>()->Play();
}
