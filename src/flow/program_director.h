#pragma once

#include "engine/engine.h"
#include "routine/handles.h"

/// The program's one top-level routine. It signs the player in, loads the saves, and then goes from island to island:
/// load, build, run, act on the run's result. A co-op client follows its host from island to island instead.
class ProgramDirector {
 public:
  /// In the order in which a launch passes through them.
  enum class State {
    Preload = 8192,
    LoadingLoaderScene = 1,
    Engagement = 4,
    InitialisingFiler = 2,
    ShowSaveWarningScreen = 16384,
    PlayfabLogin = 2048,
    LoadingGlobalSaveData = 8,
    LoadingIslandSaveData = 16,
    ShowingSplash = 32,
    LoadingMainScene = 64,
    BuildingLevel = 128,
    RunningGame = 256,
    JoiningGame = 512,
    // Never entered.
    ForceDisconnect = 1024,
    ResolvePlayfabSaveData = 4096,
  };

  enum class RunSignal { HandshakeComplete, ClientCaughtUp, ClientChainConnecting, ForceDisconnect };

  static constexpr std::string_view MainScene = "main";
  static constexpr std::string_view LoaderScene = "loader";
  /// How long the curtain takes to close on an island that is left.
  static constexpr float CurtainSeconds = 0.7f;

  /// Starts the program. Called once, at launch.
  static void Run();
  static void CleanupOnApplicationQuit();

  static void Signal(RunSignal sig);
  /// Makes the routine jump from wherever it is.
  static void HorribleStateInjection(State state);

  static State state();
  /// Whether this peer has joined, or is joining, somebody else's game.
  static bool IsClient() { return state() == State::JoiningGame; }
  static bool IsHost() { return !IsClient(); }
  static bool IsMainSceneActive() { return bool(mainSceneRef); }

  /// Set by a platform that is about to join another game: leaving this one then waits for that, not for single play.
  static inline bool IgnoreReturnToSP = false;
  static inline bool AwaitingChainSignal = false;
  /// The host has an island standing that it can send.
  static inline bool HostIsReadyToSendLand = false;

 private:
  struct Run_;

  static void CreateSkeinBehaviourTime();
  static std::shared_ptr<SceneOperation> AsyncLoadRegisterMainScene();
  static std::shared_ptr<SceneOperation> UnloadMainScene();

  static ISkein<RunSignal> run;
  static inline Ref<Scene> mainSceneRef;
  /// Sailing on within a challenge does not show its card again.
  static inline bool skipNextChallengeLogo = false;
};
