#pragma once

#include "monarch/steeds/abilities/steed_ability.h"
#include "net/rpcable.h"

class BiomeSteedAudioSwapper;

/// The kelpie takes another form, with another spit and other sounds, while the snow lies.
class KelpieAbility : public SteedAbility, public IRPCable {
 public:
  enum class SeasonState : uint8_t { Summer, Winter };

  Ref<SceneObject> summerAttackPrefab;
  Ref<SceneObject> winterAttackPrefab;
  Ref<BiomeSteedAudioSwapper> summerSteedAudio;
  Ref<BiomeSteedAudioSwapper> winterSteedAudio;
  float transformationDuration = 0.f;

  void SetWinterState(SeasonState newWinterState, bool forceAnimation);
  /// These act on the host only.
  void SetWantedWinterState(SeasonState state);
  void ToggleWinterState();
  /// For debugging: starts changing form every few seconds, or stops that for good.
  void SwapWinterState();

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;

  void Activate() override;
  void Deactivate() override;
  void OnEnable() override { Activate(); }
  void OnStart() override;

 private:
  void OnWinter() { SetWantedWinterState(SeasonState::Winter); }
  void OnWinterEnd() { SetWantedWinterState(SeasonState::Summer); }
  void SendWinterStateForced() { _winterStateCall.Send(winterState, true); }
  Task ToggleForever();

  SeasonState winterState = SeasonState::Summer;
  std::optional<TaskHandle> _debugToggle;

  HostCall<uint8_t, bool> _winterStateCall{this, &KelpieAbility::SetWinterState};
};
