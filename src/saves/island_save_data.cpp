/*
 * Keeps the one island in play and moves it between memory, JSON and the scene. Pack reads the
 * live objects from the registry into a copy of the loaded record; the two TryPop functions go the
 * other way through IslandRebuild. A host sends what TrySaveToStream gives, and
 * LoadWorldFromHostStream installs it before rebuilding.
 */
#include "saves/island_save_data.h"

#include "common/scene/build_info.h"
#include "common/scene/managers.h"
#include "engine/os/gzip.h"
#include "flow/game.h"
#include "net/network_postbox.h"
#include "saves/island_rebuild.h"
#include "saves/persistent_registry.h"

REFLECT(IslandSaveData) {
  FIELD(playTimeDays);
  FIELD(lastPlayedTimeDays);
  FIELD(repopGrassHack);
  FIELD(biome);
  FIELD(savedWithRevisions);
  FIELD(land);
  FIELD(objects);
  FIELD(lastPlayedReign);
}

namespace {

std::unique_ptr<IslandSaveData> loadedIsland;

}  // namespace

IslandSaveData* IslandSaveData::loaded() {
  // After ClearLoaded the next call makes a blank island, whose playTimeDays of 0 counts as new.
  if (!loadedIsland) loadedIsland = std::make_unique<IslandSaveData>();
  return loadedIsland.get();
}

void IslandSaveData::ClearLoaded() { loadedIsland.reset(); }

void IslandSaveData::ClearPersistentObjects() { PersistentRegistry::Clear(); }

void IslandSaveData::UpdateSavedWithRevisions() {
  // Only a change is added: with 5, 7 on record, build 7 adds nothing and build 8 makes it 5, 7,
  // 8.
  if (GetSaveRevision() != BuildInfo::revision) savedWithRevisions.push_back(BuildInfo::revision);
}

IslandSaveData IslandSaveData::CreateFromStream(ByteView stream) {
  IslandSaveData island;
  Json::Read(AsText(stream), island);
  return island;
}

Bytes IslandSaveData::Pack(bool useNetworkData) {
  const PersistentRegistry::IdScope ids;
  IslandSaveData island = *loaded();
  island.objects.clear();
  // The loop runs over a copy, so a change to the registry during ShouldPersist or ObjectData::Of
  // cannot invalidate it.
  for (const Ref<Persistent>& persistent : std::vector(PersistentRegistry::All())) {
    if (persistent && persistent->ShouldPersist()) island.objects.push_back(ObjectData::Of(persistent, useNetworkData));
  }
  return Gzip::Compress(AsBytes(Json::Write(island)));
}

std::optional<Bytes> IslandSaveData::TrySaveToStream() {
  if (isSavingGame || poppingObjectsToScene) return std::nullopt;
  std::optional<Bytes> stream;
  isSavingGame = true;
  Guarded(nullptr, [&] { stream = Pack(true); });
  isSavingGame = false;
  return stream;
}

void IslandSaveData::LoadWorldFromHostStream(ByteView stream) {
  IslandSaveData island = CreateFromStream(stream);
  // Checked before the move, so a negative land leaves the island in use untouched.
  if (island.land < 0) throw Json::Error(Format("There is no land {0}", island.land));
  *loaded() = std::move(island);
  NetworkPostbox::RefreshStorage();
  Managers::Inst()->game->SetCurrentLand(loaded()->land);
  if (!loaded()->TryPopObjectsToSceneClient()) throw std::runtime_error("The host's island could not be rebuilt");
}

bool IslandSaveData::TryPopObjectsToScene() { return IslandRebuild(*this, IslandRebuild::Source::Save).Run(); }

bool IslandSaveData::TryPopObjectsToSceneClient() { return IslandRebuild(*this, IslandRebuild::Source::Host).Run(); }

std::vector<std::pair<Ref<Persistent>, float>> IslandSaveData::GetDecayRelevantObjects() const {
  std::vector<std::pair<Ref<Persistent>, float>> relevant;
  for (const ObjectData& object : objects) {
    if (object.decayHint == DecayHint::None) continue;
    relevant.emplace_back(Content::Find<Persistent>(object.prefabPath), object.localPosition.x);
  }
  return relevant;
}
