#pragma once

#include "common/scene/manager.h"
#include "realm/season.h"

class AmbientRegion;
class AudioMixer;
class BlenderState;
class SnowController;
class ThunderstormController;

/// Makes the island sound and look like the place each camera is in (open land, forest, castle or cave) and like the
/// weather.
class AmbientManager : public Manager {
 public:
  enum class Region { Default, Forest, Castle, Cave };
  enum class AudioSnapshots { Default, Forest, Castle, Cave, Rain };

  Ref<AudioMixer> ambientMixer;
  /// The mixer's snapshot for each of AudioSnapshots.
  std::vector<std::string> snapshots;
  /// The templates of the background sounds, by biome.
  std::vector<Ref<SceneObject>> defaultEmitters;
  std::vector<Ref<SceneObject>> bambooEmitters;
  std::vector<Ref<SceneObject>> ashfieldsEmitters;
  std::vector<Ref<SceneObject>> frostreachEmitters;
  /// How fast the sound follows the rain.
  float rainBeginSpeed = 2.f;
  float rainEndSpeed = 0.2f;

  Ref<BlenderState> debugBrightForestState;
  Ref<BlenderState> caveState;
  Ref<SnowController> snowController;
  Ref<ThunderstormController> thunderstormController;
  /// The smoothed strength of the rain.
  float RainVolume = 0.f;

  /// Loads the biome's colour states and chooses its background sounds.
  void InitializeBiomeSpecificAmbiance();
  void InitForestBlenderAmbianceDictionary();
  void InitForestBlenders();

  /// Asks for a refresh of that camera's weights, in which every region's present weight counts.
  void SetRegionWeight(Region region, float weight, int cameraId);
  float GetAcualSnapshotWeight(AudioSnapshots snapshot) const { return _audioWeights.at(ToBits(snapshot)); }

  bool debugBrightForest() const { return _debugBrightForest; }
  void setDebugBrightForest(bool bright);

  void Init() override;
  void OnLevelLoaded() override;
  void OnLateUpdate() override;

 private:
  /// By Region.
  using Weights = std::array<float, 4>;

  /// What one player's camera is in.
  struct View {
    Weights weights{};
    Weights cachedWeights{};
    bool weightUpdated = false;
  };

  void AddToBothViews(Ref<BlenderState> state, float weight);
  void UpdateWind();
  /// True when the mix has to be refreshed.
  bool UpdateRain();
  void UpdateSeason();
  void UpdateBlenderWeights(int cameraId);
  void RefreshMix();

  Ref<BlenderState> _springForestState;
  Ref<BlenderState> _summerForestState;
  Ref<BlenderState> _autumnForestState;
  Ref<BlenderState> _winterForestState;
  std::map<Season, Ref<BlenderState>> _seasonForestBlenderPairs;
  Season _currentSeasonAmbience{};
  std::vector<Ref<SceneObject>> ambientEmitters;

  std::array<View, 2> _views;
  std::array<float, 5> _audioWeights{};
  float _previousRainVolume = 0.f;
  bool _debugBrightForest = false;
};
