/*
 * Owns the one top-level routine and the reference to the main scene, and lets other code start,
 * signal, redirect and stop them. The reference is set by a callback once the scene has loaded and
 * is emptied before the scene is unloaded, and IsMainSceneActive rests on it.
 */
#include "flow/program_director.h"

#include "common/scene/managers.h"
#include "flow/program/program_routine.h"
#include "routine/events/skein_behaviour_time.h"

ENUM_NAMES(ProgramDirector::State, Preload, LoadingLoaderScene, Engagement, InitialisingFiler, ShowSaveWarningScreen,
           PlayfabLogin, LoadingGlobalSaveData, LoadingIslandSaveData, ShowingSplash, LoadingMainScene, BuildingLevel,
           RunningGame, JoiningGame, ForceDisconnect, ResolvePlayfabSaveData);
ENUM_NAMES(ProgramDirector::RunSignal, HandshakeComplete, ClientCaughtUp, ClientChainConnecting, ForceDisconnect);

ISkein<ProgramDirector::RunSignal> ProgramDirector::run;

void ProgramDirector::Run() {
  run = Skein::Create<Run_>();
  run->Start();
}

void ProgramDirector::CleanupOnApplicationQuit() {
  if (run && run->started()) run->Stop();
  if (!IsMainSceneActive()) return;
  // Emptied first, so that IsMainSceneActive already answers no while the managers prepare for the
  // unloading.
  const Ref<Scene> main = std::exchange(mainSceneRef, nullptr);
  Managers::Inst()->PrepareUnload();
  Scenes::Unload(main);
}

void ProgramDirector::Signal(RunSignal sig) {
  // Argument 0 is the routine's `signal`, the only entry in the tie that Run_::Arguments returns.
  if (run) run->SetArg0(sig);
}

void ProgramDirector::HorribleStateInjection(State state) { run->Goto(state); }

// Before Run there is no routine and Preload is reported, so IsHost holds until a join begins.
ProgramDirector::State ProgramDirector::state() { return run ? run->latestGoto<State>() : State::Preload; }

void ProgramDirector::CreateSkeinBehaviourTime() { SkeinBehaviourTime::CreateDefault(); }

std::shared_ptr<SceneOperation> ProgramDirector::AsyncLoadRegisterMainScene() {
  // The name is tested because the event is not tied to one scene. The lambda captures nothing, so
  // the plus sign below can turn it into a plain function pointer.
  static const auto registerMain = [](Ref<Scene> scene) {
    if (scene->name() == MainScene) mainSceneRef = scene;
  };
  Scenes::OnLoaded().Subscribe(+registerMain);
  return Scenes::LoadAsync(MainScene, Scenes::Mode::Additive);
}

std::shared_ptr<SceneOperation> ProgramDirector::UnloadMainScene() {
  mainSceneRef = nullptr;
  Managers::Inst()->PrepareUnload();
  return Scenes::UnloadAsync(Scenes::Find(MainScene));
}
