#pragma once

#include "citizens/jobs/workable.h"
#include "net/rpcable.h"
#include "saves/persistent.h"

class Scaffolding;

struct WorkableBuildingData {
  float currentBuildPoints = 0.f;
};

/// Makes its object a construction site: the building stays hidden behind its scaffolding until workers, or time, have
/// put in enough build points. Because it is hidden, its Persistent must have `persistInactive`.
class WorkableBuilding : public Workable, public Persistent::IBehaviour, public IRPCable {
  REFLECTED

 public:
  bool underConstruction() const { return _currentBuildPoints < float(buildPoints); }
  float currentBuildPoints() const { return _currentBuildPoints; }
  void IncrementBuild(int addPoints);
  /// Finishes the building at once, on this peer.
  void CompleteConstruction() { ConstructionComplete(); }

  bool JobAvailable() const override { return underConstruction(); }
  int GetMaxActors() const override { return 2; }
  int GetJobPriority() const override;
  float GetJobOffset(Ref<Worker> worker) const override;
  bool OnJobFinish(Ref<Worker> worker) override;

  void OnStart() override;
  void OnDestroy() override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  /// A cheat: every site that starts from now on builds itself in a moment.
  static inline bool AllAutoBuild = false;

  Event<> OnConstructionComplete;

  int buildPoints = 0;        ///< Work steps.
  float autoBuildRate = 0.f;  ///< Steps a second with which it builds itself; 0 leaves it to the workers.
  float workPositionOffset = 0.f;
  Ref<AudioEmitter> buildingSound, buildingCompleteSound, buildingCompleteAddSound;

 private:
  void BeginConstruction();
  void ShowProgress(float points);
  void PlayBuildingSound();
  Task AutoBuild();
  void ConstructionComplete();
  /// Checks its own length, so as to name itself when it is wrong.
  void ReceiveUpdateProgress();

  HostCall<RawArguments> _progressCall{this, &WorkableBuilding::ReceiveUpdateProgress};
  HostCall<> _completionCall{this, &WorkableBuilding::ConstructionComplete};

  float _currentBuildPoints = 0.f;
  Ref<Scaffolding> _scaffolding;
  Ref<AudioEmitter> _buildSoundPlaying;
  float _buildSoundLastPlayed = 0.f;
  bool hasStarted = false;
};
