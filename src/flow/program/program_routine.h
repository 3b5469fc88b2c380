#pragma once

#include "flow/game_types.h"
#include "flow/program_director.h"
#include "routine/routine.h"

/// The program's state machine. A state that ends without a jump runs on into the next.
struct ProgramDirector::Run_ : Routine::StateObject<> {
  static constexpr float disconnectTimeout = 3.f;

  RunSignal signal = RunSignal::HandshakeComplete;
  auto Arguments() { return std::tie(signal); }

  static void Declare(Routine::Declaration<Run_> routine);

  // From launch to the loaded global save: program_launch.cpp
  Routine::Steps Begin();
  Routine::Steps Preload();
  Routine::Steps LoadingLoaderScene();
  Routine::Steps Engagement_();
  Routine::Steps InitialisingFiler();
  Routine::Steps ShowSaveWarningScreen();
  Routine::Steps PlayfabLogin();
  Routine::Steps LoadingGlobalSaveData();
  Routine::Steps LoadGlobalSave();
  Routine::Steps ReconcileChallenge();
  Routine::Steps RenewDailyChallenge();
  Routine::Steps CheckForPendingJoin();

  // From island to island: program_islands.cpp
  Routine::Steps LoadingIslandSaveData();
  Routine::Steps LoadIslandSave();
  Routine::Steps ShowingSplash();
  Routine::Steps LoadingMainScene();
  Routine::Steps BuildingLevel();
  Routine::Steps GenerateIsland();
  Routine::Steps RebuildIsland();
  Routine::Steps RunningGame();
  Routine::Steps ApplyResultToSaves(GameResult result);
  Routine::Steps EnterChallenge(int selectedChallengeID, bool playedInMp, bool afresh);

  // As somebody else's client: program_joining.cpp
  Routine::Steps JoiningGame();
  Routine::Steps Connect(bool& joined);
  Routine::Steps ReceiveIsland(bool waitForever, bool& joined);
  Routine::Steps ActOnClientResult(GameResult result, bool& joined);
  Routine::Steps Leave();
  /// Disconnects and clears `joined` unless `awaited` is met within so many real seconds, with no forced end before it;
  /// `warning`, when there is one, is logged before the disconnection.
  Routine::Steps AwaitHost(Wait awaited, float timeout, bool& joined, std::string_view warning = {});

  // What the states share: program_routine.cpp
  Routine::Steps LoadMainScene();
  Routine::Steps UnloadMain();
  /// Lets the loading screen go as the island's run begins, and waits for the run's end.
  Routine::Steps RunIsland();
  Routine::Steps UserCheck();
  Routine::Steps Quit();
  /// Tells the player that a save is damaged.
  Routine::Steps ReportDamage(std::string textID);
  /// Offers to try an unreadable save again, and quits if the player would rather not.
  Routine::Steps RetryOrQuit(std::string textID);
  static Wait Disconnect();
  static bool UserChanged();
  static void GiveChallengeSteeds();
};
