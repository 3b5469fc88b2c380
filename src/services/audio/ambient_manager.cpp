/*
 * Turns the weights of the ambient regions into colour states on each camera's blender stack and
 * into one audio mix that both players share. SetRegionWeight collects reports and marks the view
 * they belong to. OnLateUpdate then follows the wind, the rain and the season, recomputes each
 * marked view, and refreshes the mix when a view was recomputed or the rain level moved. The
 * cached weights of a view are those of its last refresh, and both the season fade and the mix
 * read them.
 */
#include "services/audio/ambient_manager.h"

#include "common/scene/managers.h"
#include "common/units/require.h"
#include "common/units/util.h"
#include "engine/audio/audio_mixer.h"
#include "presentation/blend/blender.h"
#include "presentation/weather/snow_controller.h"
#include "presentation/weather/thunderstorm_controller.h"
#include "services/audio/ambient_region.h"
#include "world/biome/biome_holder.h"
#include "world/nature/tile.h"
#include "world/world.h"

ENUM_NAMES(AmbientManager::Region, Default, Forest, Castle, Cave);
ENUM_NAMES(AmbientManager::AudioSnapshots, Default, Forest, Castle, Cave, Rain);

REFLECT(AmbientManager, Manager) {
  FIELD(ambientMixer);
  FIELD(snapshots);
  FIELD(defaultEmitters);
  FIELD(bambooEmitters);
  FIELD(ashfieldsEmitters);
  FIELD(frostreachEmitters);
  FIELD(rainBeginSpeed);
  FIELD(rainEndSpeed);
}

namespace {

constexpr size_t Open = ToBits(AmbientManager::Region::Default);
constexpr size_t InForest = ToBits(AmbientManager::Region::Forest);
constexpr size_t InCastle = ToBits(AmbientManager::Region::Castle);
constexpr size_t InCave = ToBits(AmbientManager::Region::Cave);

/// The wind's volume in a calm; a gale adds the rest.
constexpr float CalmWindVolume = 0.3001f;
constexpr float GaleWindVolume = 0.7f;
constexpr float RegionFadeSeconds = 0.1f;
constexpr float SeasonFadeSeconds = 3.f;

Blender::Stack& StackOf(int cameraId) {
  const Ref<Blender> blender = Managers::Inst()->blender;
  return cameraId == 0 ? blender->stackP1 : blender->stackP2;
}

// Shifting right by one gives the season before only while each season's value is twice that of
// its predecessor. Summer is answered separately, with Spring, so a new or reordered season has to
// keep to this scheme.
Season SeasonBefore(Season season) {
  return season == Season::Summer ? Season::Spring : static_cast<Season>(ToBits(season) >> 1);
}

}  // namespace

// The order matters: the first Init step loads the states and picks the emitters, the second puts
// the states in the map, and the third looks the current season up there. The emitters are
// instantiated last, from the list that the first step filled.
void AmbientManager::Init() {
  snowController = GetComponentInChildren<SnowController>();
  thunderstormController = GetComponentInChildren<ThunderstormController>();
  InitializeBiomeSpecificAmbiance();
  InitForestBlenderAmbianceDictionary();
  InitForestBlenders();
  AddToBothViews(caveState, 0.f);

  const Ref<SceneObject> holder = Require::UniqueSceneObjectWithTag("AmbientEmitters");
  for (const Ref<SceneObject>& emitter : ambientEmitters) Instantiate(emitter, Vector3(0.f), 0.f, holder);
}

void AmbientManager::OnLevelLoaded() {
  AddToBothViews(caveState, 0.f);
  snowController->Tiles = Managers::Inst()->world->gameLayer->GetComponentsInChildren<Tile>();
  thunderstormController->Initialize();
  // Forces a refresh of both views in the next late update, even if no region reports a change.
  for (View& view : _views) view.weightUpdated = true;
}

void AmbientManager::InitializeBiomeSpecificAmbiance() {
  std::string folder = BiomeHolder::Inst()->GetBiomePathByIndex();
  if (folder == "Bamboo") {
    ambientEmitters = bambooEmitters;
  } else if (folder == "Ashfields") {
    ambientEmitters = ashfieldsEmitters;
  } else if (folder == "Frostreach") {
    ambientEmitters = frostreachEmitters;
  } else {
    ambientEmitters = defaultEmitters;
    // Any other biome takes both its sounds and its colour states from this set, so the path
    // becomes, for example, "Blender/OakAndBirch/Cave".
    folder = "OakAndBirch";
  }

  const auto load = [&](const char* name) {
    return Content::Load<BlenderState>(Format("Blender/{0}/{1}", folder, name));
  };
  _winterForestState = load("Forest Winter");
  _summerForestState = load("Forest Summer");
  _springForestState = load("Forest Spring");
  _autumnForestState = load("Forest Autumn");
  debugBrightForestState = load("Forest Bright");
  caveState = load("Cave");
}

void AmbientManager::InitForestBlenderAmbianceDictionary() {
  _seasonForestBlenderPairs = {{Season::Autumn, _autumnForestState},
                               {Season::Winter, _winterForestState},
                               {Season::Spring, _springForestState},
                               {Season::Summer, _summerForestState}};
}

void AmbientManager::InitForestBlenders() {
  _currentSeasonAmbience = Managers::Inst()->world->currentSeason;
  AddToBothViews(_seasonForestBlenderPairs.at(_currentSeasonAmbience), 1.f);
}

void AmbientManager::AddToBothViews(Ref<BlenderState> state, float weight) {
  for (const int cameraId : {0, 1}) Blender::AddState(StackOf(cameraId), state, 0.f, weight, weight);
}

void AmbientManager::setDebugBrightForest(bool bright) {
  // Setting the value it already has must not push another state onto the stacks.
  if (std::exchange(_debugBrightForest, bright) == bright) return;
  AddToBothViews(bright ? debugBrightForestState : _springForestState, 1.f);
}

void AmbientManager::SetRegionWeight(Region region, float weight, int cameraId) {
  View& view = _views[cameraId == 0 ? 0 : 1];
  // Where pieces of one kind report different weights the highest counts: 0.4 and then 0.7 leave
  // 0.7. A lower report cannot pull the value down; that happens when UpdateBlenderWeights empties
  // the array and asks the regions again.
  view.weights[ToBits(region)] = std::max(view.weights[ToBits(region)], weight);
  view.weightUpdated = true;
}

void AmbientManager::OnLateUpdate() {
  UpdateWind();
  bool mixIsStale = UpdateRain();
  UpdateSeason();
  for (const int cameraId : {0, 1}) {
    if (!_views[cameraId].weightUpdated) continue;
    UpdateBlenderWeights(cameraId);
    mixIsStale = true;
  }
  if (mixIsStale) RefreshMix();
}

void AmbientManager::UpdateWind() {
  const float wind = std::abs(Managers::Inst()->world->WindSpeedCapped());
  // The sign of the wind is dropped, so it is equally loud from either side. A wind of 0.5 gives
  // 0.5 * 0.7 + 0.3001 = 0.6501 before the conversion to decibels.
  const float level = Util::LinearToDecibel(wind * GaleWindVolume + CalmWindVolume);
  ambientMixer->SetFloat("WindVol", level);
  ambientMixer->SetFloat("ForestWindVol", level);
}

bool AmbientManager::UpdateRain() {
  float rain = Blender::StateFor(0).rain.value;
  if (Managers::COOP_ENABLED) rain = std::max(rain, Blender::StateFor(1).rain.value);
  const float step = Time::deltaTime() * (_previousRainVolume < rain ? rainBeginSpeed : rainEndSpeed);
  RainVolume = Mathf::Lerp(RainVolume, rain, step);

  // The mix goes by whether it rains, not by how hard: this level heads for 1 or 0, while
  // RainVolume heads for the strength itself. At the default begin speed a frame of 0.02 s makes a
  // step of 0.04, so the level rises from 0 to 0.04.
  const float level = Mathf::Lerp(_previousRainVolume, rain > 0.f ? 1.f : 0.f, step);
  // Once the level has settled, the rain no longer asks for a new mix each frame.
  if (Mathf::Approximately(level, _previousRainVolume)) return false;
  _previousRainVolume = level;
  return true;
}

void AmbientManager::UpdateSeason() {
  const Season season = Managers::Inst()->world->currentSeason;
  if (std::exchange(_currentSeasonAmbience, season) == season) return;
  for (const int cameraId : {0, 1}) {
    // Both fades use the forest weight of the last refresh, so a camera outside the forest sees
    // nothing of the change.
    const float weight = _views[cameraId].cachedWeights[InForest];
    Blender::Stack& stack = StackOf(cameraId);
    const Blender::Fader leaving =
        Blender::AddState(stack, _seasonForestBlenderPairs.at(SeasonBefore(season)), 0.f, weight, weight);
    const Blender::Fader coming = Blender::AddState(stack, _seasonForestBlenderPairs.at(season), 0.f, 0.f, 0.f);
    leaving->TweenTo(0.f, SeasonFadeSeconds, SeasonFadeSeconds / 2.f, true);
    coming->TweenTo(weight, SeasonFadeSeconds);
  }
}

void AmbientManager::UpdateBlenderWeights(int cameraId) {
  for (const Ref<AmbientRegion>& region : AmbientRegion::all()) {
    // Regions report only changes, and the last refresh emptied the array, so each enabled region
    // is asked again here. This call also marks the view, which is why the mark is cleared only
    // after the loop.
    SetRegionWeight(region->region, region->GetWeight(cameraId), cameraId);
  }
  View& view = _views[cameraId];
  Weights weights = std::exchange(view.weights, {});
  // Open land gets what the others leave: forest 0.6 and castle 0.1 make it 0.3. A weight reported
  // for the Default region is overwritten.
  weights[Open] = 1.f - weights[InForest] - weights[InCastle] - weights[InCave];
  view.cachedWeights = weights;
  view.weightUpdated = false;

  for (const Blender::Fader& fader : StackOf(cameraId)) {
    if (fader->HasTimeToLive()) continue;
    if (fader->state->category == BlenderState::Category::Forest) fader->TweenTo(weights[InForest], RegionFadeSeconds);
    if (fader->state->category == BlenderState::Category::Cave) fader->TweenTo(weights[InCave], RegionFadeSeconds);
  }
}

void AmbientManager::RefreshMix() {
  // Both players hear what the one deeper in the forest does.
  const bool followsSecond =
      Managers::COOP_ENABLED && _views[1].cachedWeights[InForest] >= _views[0].cachedWeights[InForest];
  const Weights& heard = _views[followsSecond].cachedWeights;
  // A cave shuts the rain out: a level of 0.8 is heard as 0.5 at a cave weight of 0.3, and not at
  // all at 1.
  const float rain = Mathf::Clamp01(_previousRainVolume - heard[InCave]);
  _audioWeights = {heard[Open] - rain, heard[InForest] - rain, heard[InCastle] - rain, heard[InCave], rain};
  ambientMixer->TransitionToSnapshots(snapshots, _audioWeights, 0.f);
}
