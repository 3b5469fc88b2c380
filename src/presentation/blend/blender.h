#pragma once

#include "common/scene/manager.h"
#include "presentation/blend/blender_state.h"
#include "presentation/blend/blender_state_fader.h"
#include "saves/persistent.h"

struct BlenderData {
  std::vector<BlenderStateFaderData> statesP1;
  std::vector<BlenderStateFaderData> statesP2;
};

/// Decides the colours of each player's view. Weather, forests, caves and red moons push looks onto a stack for each
/// player, and every frame the stacks are folded, bottom first, into `stateP1` and `stateP2`.
class Blender : public Manager, public Persistent::IBehaviour {
 public:
  using Fader = std::shared_ptr<BlenderStateFader>;
  using Stack = std::vector<Fader>;

  static constexpr std::string_view BLENDER_CONDITION_SEPARATOR = " - ";

  /// Player one's blended look for 0 or less, else player two's.
  static const BlenderState& StateFor(int cameraId);
  /// Whether it is dark enough for lamps, as the nearer player sees it.
  static bool ShouldLightsBeOn(Vector3 position);

  // The biome's looks
  void InitializeBlenderStates(const std::string& path);
  /// None for a name that the biome lacks.
  Ref<BlenderState> GetBlenderState(const std::string& name) const;
  Ref<BlenderState> GetBlenderWeatherState(BlenderState::Weather weather, Season season,
                                           BlenderState::PartOfDay partOfDay) const;
  static std::string GetWeatherStateKey(BlenderState::Weather weather, Season season,
                                        BlenderState::PartOfDay partOfDay);
  const std::vector<Ref<BlenderState>>& allBlenderStates() const { return _allBlenderStates; }

  // The stacks
  /// A look that is on the stack already keeps its fader as it is. Unless `additive`, a new one slides in above the
  /// last of its category, which then fades away.
  static Fader AddState(Stack& stack, Ref<BlenderState> state, float duration = 0.f, float startWeight = 0.f,
                        float targetWeight = 1.f, bool additive = false);
  Fader AddStateP1(Ref<BlenderState> state, float duration = 0.f, float startWeight = 0.f, float targetWeight = 1.f,
                   bool additive = false);
  Fader AddStateP2(Ref<BlenderState> state, float duration = 0.f, float startWeight = 0.f, float targetWeight = 1.f,
                   bool additive = false);
  /// The topmost fader of that look for player `id`, or null.
  Fader FindState(Ref<BlenderState> state, int id) const;
  Stack FindStates(Ref<BlenderState> state) const;
  /// Player -1 means both.
  void RemoveBlendState(int index, int player = -1);
  void BlendAllStates();

  // The weather for a joining client, through the shared byte buffer
  void WriteBlenderState() const;
  void ReadBlenderState();

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  // For the debug tools
  std::string GetStatusText() const;
  static void Log(std::string line);
  static inline bool canLog = false;

  void Init() override;
  void OnUpdate() override;
  void OnDestroy() override;

  Stack stackP1, stackP2;
  Ref<BlenderState> stateP1, stateP2;

  /// The bottom of both stacks. Entry 0 enables every parameter; entry 1 gives way to the biome's first dawn.
  std::vector<Ref<BlenderState>> initialStack;
  /// Pushed onto both stacks at the next blend, for trying a look out.
  Ref<BlenderState> addState, additiveAddState;
  float lightsOnThreshold = 0.4f;

 private:
  void AddToBoth(Ref<BlenderState> state, bool additive);
  Ref<BlenderState> KnownState(const std::string& name) const;
  using Record = std::pair<Ref<BlenderState>, BlenderStateFaderData>;
  /// The records of the looks that the biome has, in their order.
  std::vector<Record> Known(const std::vector<BlenderStateFaderData>& faders) const;
  static void Restore(Stack& stack, const std::vector<Record>& records);
  static Fader Reinstate(Stack& stack, Ref<BlenderState> state, const BlenderStateFaderData& saved, bool replaced);

  std::vector<Ref<BlenderState>> _allBlenderStates;
  std::unordered_map<std::string, Ref<BlenderState>> _blenderStatesByName;
  std::unordered_map<std::string, Ref<BlenderState>> _weatherStatesByConditions;
  std::deque<std::string> logStrings;
};
