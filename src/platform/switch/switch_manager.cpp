#include "platform/switch/switch_manager.h"

#include "engine/os/device.h"
#include "routine/routine.h"

REFLECT(SwitchManager, Component) { FIELD(applicationId); }

bool SwitchManager::onCompatiblePlatform() const { return Device::platform() == RuntimePlatform::Switch; }

void SwitchManager::OnEnable() {
  if (!onCompatiblePlatform()) setEnabled(false);
}

void SwitchManager::OnStart() {
  Scenes::KeepAcrossLoads(object());
  Inst = this;
}

Routine::Steps SwitchManager::Init(Routine::Return<bool>& success) {
  Log::Error("Attempted to initialise SwitchManager on non-Switch platform.");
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
  co_yield result = SaveLoadResult::Delete | SaveLoadResult::Success;
}

Routine::Steps SwitchManager::TryGetExists(std::string, Routine::Return<bool>& result) { co_yield result = false; }
