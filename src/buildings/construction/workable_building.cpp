/*
 * Runs a construction site from its first step to the finished building. On start the building is
 * hidden and its scaffolding shown, unless the points are already complete. Workers or a timed
 * loop then feed IncrementBuild, which updates the scaffolding, sends progress to the other peer
 * and ends in ConstructionComplete. The receiving peer only displays the progress it is sent, and
 * finishes through the completion call or through serialized state.
 */
#include "buildings/construction/workable_building.h"

#include "buildings/construction/scaffolding.h"
#include "citizens/habits/bearings.h"
#include "citizens/jobs/job_priorities.h"
#include "citizens/worker.h"
#include "common/scene/managers.h"
#include "engine/audio/audio_clip.h"
#include "net/byte_buffer.h"
#include "net/net_log.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"

REFLECT(WorkableBuilding, Workable) {
  FIELD(buildPoints);
  FIELD(autoBuildRate);
  FIELD(workPositionOffset);
  FIELD(buildingSound);
  FIELD(buildingCompleteSound);
  FIELD(buildingCompleteAddSound);
  FIELD(_currentBuildPoints);
}

REFLECT(WorkableBuildingData) { FIELD(currentBuildPoints); }

namespace {

constexpr float kAllAutoBuildRate = 50.f;
// The hammering may start again once its clip has had time to ring out.
constexpr float kBuildSoundSpacing = 1.5f;

bool IsNetworked(const WorkableBuilding& site) {
  if (site.parentHeaderRef) return true;
  Log::Error(site.object(), "Object '{0}' has not network initialised, but is attempted to send RPCs!", site.name());
  return false;
}

}  // namespace

int WorkableBuilding::GetJobPriority() const { return Managers::Inst()->jobPriorities->buildPrio; }

float WorkableBuilding::GetJobOffset(Ref<Worker> worker) const {
  // Only half of the worker's own offset counts: a site offset of 1 and a worker offset of 0.6
  // give 1.3.
  return workPositionOffset + (worker ? worker->workPositionOffset * 0.5f : 0.f);
}

bool WorkableBuilding::OnJobFinish(Ref<Worker>) {
  // Two workers may share a site, so one can finish its job after the other has added the last
  // point. Without this check the clamped total would still be full and completion would run
  // again.
  if (JobAvailable()) IncrementBuild(1);
  return false;
}

void WorkableBuilding::OnStart() { BeginConstruction(); }

void WorkableBuilding::BeginConstruction() {
  // Set only at the end of a successful run, so a site without scaffolding does not count as
  // started.
  if (hasStarted) return;
  _scaffolding = GetComponentInChildren<Scaffolding>(true);
  if (!_scaffolding) return Log::Error(object(), "Object '{0}' has no scaffolding!", name());

  _scaffolding->building = object();
  if (AllAutoBuild) autoBuildRate = kAllAutoBuildRate;

  if (underConstruction()) {
    _scaffolding->object()->SetActive(true);
    // The scaffolding begins as a child of the building, so it must move up to the building's
    // parent before the building is deactivated, or it would vanish with it.
    _scaffolding->object()->SetParent(parent());
    object()->SetActive(false);
    if (const Ref<Persistent> persistent = GetComponent<Persistent>(); persistent && !persistent->persistInactive)
      Log::Error(object(),
                 "{0} is set to inactive by the WorkableBuilding while persistInactive is set to false, this will "
                 "prevent the object from beeing saved until it is constructed",
                 name());
    // Points restored before the start appear here, as the scaffolding was not yet known when they
    // were stored.
    ShowProgress(_currentBuildPoints);
    if (autoBuildRate > 0.f) {
      // The site's own object is hidden, so the loop runs on the scaffolding and ends with it.
      if (NetworkBigBoss::HasWorldAuth()) _scaffolding->StartTask(AutoBuild(), "AutoBuild");
    } else {
      Bearings::Realm().AddWork(this);
    }
  } else {
    // Already complete, for instance from a save: the scaffolding goes without dust or sound, and
    // OnConstructionComplete is not raised.
    _scaffolding->object()->SetActive(false);
    Destroy(std::exchange(_scaffolding, nullptr)->object());
  }

  hasStarted = true;
  // The client follows the host's progress.
  if (NetworkBigBoss::IsOnline() && !NetworkBigBoss::HasWorldAuth()) setEnabled(false);
}

Task WorkableBuilding::AutoBuild() {
  while (JobAvailable()) {
    IncrementBuild(1);
    // The first step comes at once and the wait follows it. At the cheat's rate of 50 the pause is
    // 0.02 seconds; the loop is only started with a rate above 0, so the division holds.
    co_yield Task::Seconds(1.f / autoBuildRate);
  }
}

void WorkableBuilding::IncrementBuild(int addPoints) {
  // Clamped so that a large step cannot overshoot: 9 of 10 points plus 5 gives 10, which ends
  // construction.
  _currentBuildPoints =
      Mathf::Clamp(_currentBuildPoints + static_cast<float>(addPoints), 0.f, static_cast<float>(buildPoints));
  PlayBuildingSound();

  const bool online = NetworkBigBoss::IsOnline();
  if (online && NetworkBigBoss::IsClientPresent() && _scaffolding && _progressCall.CanSend()) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(_currentBuildPoints);
    _progressCall.SendWritten();
  }
  if (_scaffolding) ShowProgress(_currentBuildPoints);

  if (underConstruction()) return;
  ConstructionComplete();
  // Sent after the local completion, and only for the step that reached the full total.
  if (online && NetworkBigBoss::HasClientCaughtUp() && IsNetworked(*this)) _completionCall.Send();
}

void WorkableBuilding::ShowProgress(float points) { _scaffolding->SetProgress(points, buildPoints); }

void WorkableBuilding::PlayBuildingSound() {
  if (!buildingSound || buildingSound->clips.empty()) return;
  const float now = Time::time();
  // Measured on the first clip alone: if that lasts 2 seconds, more than 3 must pass between two
  // plays.
  if (now - _buildSoundLastPlayed <= kBuildSoundSpacing * buildingSound->clips.front()->length()) return;
  _buildSoundLastPlayed = now;
  _buildSoundPlaying = buildingSound->Play(position());
}

void WorkableBuilding::ConstructionComplete() {
  // The other peer may arrive here with fewer points, since received progress is shown but not
  // stored. Without this line underConstruction would remain true there.
  _currentBuildPoints = static_cast<float>(buildPoints);
  if (buildingCompleteSound) buildingCompleteSound->Play(position());
  if (buildingCompleteAddSound) buildingCompleteAddSound->Play(position());
  if (_buildSoundPlaying) std::exchange(_buildSoundPlaying, nullptr)->Stop();
  // Emptying the reference first means that later progress and OnDestroy no longer touch the
  // removed scaffolding.
  if (_scaffolding) std::exchange(_scaffolding, nullptr)->CompleteAndRemove();
  object()->SetActive(true);
  if (Bearings::HasRealm()) Bearings::Realm().RemoveWork(this);
  // Raised last, so listeners find the building active and off the realm's work list.
  OnConstructionComplete();
}

void WorkableBuilding::OnDestroy() {
  if (Managers::InstExists() && Bearings::HasRealm()) Bearings::Realm().RemoveWork(this);
  // The scaffolding was moved out of this object, so it would outlive a site destroyed halfway.
  if (_scaffolding) Destroy(_scaffolding->object());
}

// Saves and the peer

SavedRecord WorkableBuilding::RetrieveData() { return WorkableBuildingData{_currentBuildPoints}; }

void WorkableBuilding::ApplyData(const SavedRecord& record) {
  // Only stores the points; BeginConstruction uses them to choose between a site and a finished
  // building.
  _currentBuildPoints = record.As<WorkableBuildingData>().currentBuildPoints;
}

bool WorkableBuilding::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void WorkableBuilding::ReceiveUpdateProgress() {
  // The length is checked before reading, so a malformed message is reported and dropped without
  // touching the display.
  if (const int received = ByteBuffer::PollDataAvailableLength(); received != ByteBuffer::GetSize<float>()) {
    return Log::Error(this,
                      "Incorrect data signature for function 'WorkableBuilding::ReceiveUpdateProgress'. Expected 4 "
                      "bytes, but received {0}",
                      received);
  }
  const float points = ByteBuffer::ReadFloat();
  if (!_scaffolding) return;
  PlayBuildingSound();
  ShowProgress(points);
}

// Writes a single float, which DeserializeFromData must read back in the same form.
void WorkableBuilding::GetSerializationData() { ByteBuffer::Write(_currentBuildPoints); }

void WorkableBuilding::DeserializeFromData() {
  _currentBuildPoints = ByteBuffer::ReadFloat();
  // Shown at the Info level, among the errors.
  constexpr NetLog::Channel progressLog{NetworkingLogLevel::Info, Log::Error};
  progressLog("Building '{0}' received remote progress {1}/{2} ({3}%)", name(), _currentBuildPoints, buildPoints,
              _currentBuildPoints / static_cast<float>(buildPoints) * 100.f);
  // There may be no scaffolding before the start or after completion, and ShowProgress does not
  // check for it.
  if (_scaffolding) ShowProgress(_currentBuildPoints);
  if (!underConstruction()) ConstructionComplete();
}
