/*
 * Answers the save layer's calls on the Switch with fixed results and touches no storage. On any
 * other platform the component switches itself off as it is enabled. Each operation is a routine
 * with a single step that sets its answer and yields, and the methods at the end wrap those
 * routines in handles bound to this component. Loading and saving report a failure of the
 * subsystem, while deleting reports success and a file is never said to exist.
 */
#include "platform/switch/switch_manager.h"

#include "engine/os/device.h"
#include "routine/routine.h"

ROUTINE(SwitchManager::Init).Named("SwitchManager.Filer.IAgent.Init").NoOwner();
ROUTINE(SwitchManager::TryLoad).Named("SwitchManager.Filer.IAgent.TryLoad").Unstored(0).Waits(3).NoOwner();
ROUTINE(SwitchManager::TrySave).Named("SwitchManager.Filer.IAgent.TrySave").Unstored(0, 1, 2, 3).Waits(3).NoOwner();
ROUTINE(SwitchManager::TryDelete).Named("SwitchManager.Filer.IAgent.TryDelete").Unstored(0).Waits(3).NoOwner();
ROUTINE(SwitchManager::TryGetExists).Named("SwitchManager.Filer.IAgent.TryGetExists").Unstored(0).Waits(0).NoOwner();

REFLECT(SwitchManager, Component) { FIELD(applicationId); }

bool SwitchManager::onCompatiblePlatform() const { return Device::platform() == RuntimePlatform::Switch; }

void SwitchManager::OnEnable() {
  if (!onCompatiblePlatform()) setEnabled(false);
}

void SwitchManager::OnStart() {
  // The object outlives scene changes, so the reference stored in Inst stays usable after the next
  // load. Inst is set here and not in OnEnable, so code that runs before this start does not find
  // it.
  Scenes::KeepAcrossLoads(object());
  Inst = this;
}

Routine::Steps SwitchManager::Init(Routine::Return<bool>& success) {
  Log::Error("Attempted to initialise SwitchManager on non-Switch platform.");
  // The assignment is evaluated before the routine suspends, so the answer is already in place
  // when the caller sees the yield. The other routines here rely on the same order.
  co_yield success = false;
}

Routine::Steps SwitchManager::TryLoad(std::string, Routine::Return<LoadResult>& result) {
  co_yield result = LoadResult{Filer::LoadFail(SaveLoadResult::Subsystem)};
}

Routine::Steps SwitchManager::TrySave(std::string, std::string, std::string, Bytes,
                                      Routine::Return<SaveLoadResult>& result) {
  co_yield result = Filer::SaveFail(SaveLoadResult::Subsystem);
}

Routine::Steps SwitchManager::TryDelete(std::string, Routine::Return<SaveLoadResult>& result) {
  // The result is a set of flags: the first part says which operation it was, the second how it
  // ended. Test for a flag, not for equality with Success alone.
  co_yield result = SaveLoadResult::Delete | SaveLoadResult::Success;
}

Routine::Steps SwitchManager::TryGetExists(std::string, Routine::Return<bool>& result) { co_yield result = false; }

// Each call makes a new handle, so nothing is shared between two callers. The handle holds this
// component, which the routine runs on.
ISkeinReturn<bool> SwitchManager::InitRoutine() { return Skein::Create<&SwitchManager::Init>(this); }
ISkeinReturn<std::string, LoadResult> SwitchManager::TryLoadRoutine() {
  return Skein::Create<&SwitchManager::TryLoad>(this);
}
ISkeinReturn<std::string, std::string, std::string, Bytes, SaveLoadResult> SwitchManager::TrySaveRoutine() {
  return Skein::Create<&SwitchManager::TrySave>(this);
}
ISkeinReturn<std::string, SaveLoadResult> SwitchManager::TryDeleteRoutine() {
  return Skein::Create<&SwitchManager::TryDelete>(this);
}
ISkeinReturn<std::string, bool> SwitchManager::TryGetExistsRoutine() {
  return Skein::Create<&SwitchManager::TryGetExists>(this);
}
