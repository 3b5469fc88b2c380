#pragma once

#include "common/scene/managers.h"
#include "flow/game.h"
#include "routine/routine.h"
#include "ui/ingame/info_text.h"

/// The state machine of one island run. Every state ends with a jump; Quitting completes the routine with `result`.
struct Game::Run_ : Routine::StateObject<Game> {
  static constexpr int signalArgument = 0;
  static constexpr int flagArgument = 2;

  RunSignal signal = RunSignal::ShowMenu;
  RunSignalArgs signalArgs;
  RunFlag flag = RunFlag::None;
  RunFlagArgs flagArgs;
  Routine::Return<Result> result;
  auto Arguments() { return std::tie(signal, signalArgs, flag, flagArgs, result); }

  struct Locals {
    bool doneVignette = false;  ///< A client's ending has begun, and does not begin again after the menu.
  } locals;
  State previousState = State::Loading;

  static void Declare(Routine::Declaration<Run_> routine);

  // Getting there and playing: run_playing.cpp
  Routine::Steps Preamble();
  Routine::Steps Loading();
  Routine::Steps Intro();
  Routine::Steps Playing();
  Routine::Steps ActOnFlagInPlay(bool& prompted);
  Routine::Steps WaitingForP2();
  Routine::Steps Menu_();
  Routine::Steps ActOnFlagAfterMenu();
  Routine::Steps ActOnMenuChoice(MainResult choice);
  Routine::Steps Quitting();

  // The host's endings: run_endings.cpp
  Routine::Steps Loss();
  Routine::Steps MournTheCrown(bool inCave);
  Routine::Steps ChallengeEnd();
  Routine::Steps GreedDefeat();
  Routine::Steps SailingAway();
  Routine::Steps ChooseNextLand(std::optional<int> unlockedLand);
  Routine::Steps AnnounceAndWaitForPlayer(RunFlag ending);

  // A client's states: run_client.cpp
  Routine::Steps NetworkClientPlaying();
  Routine::Steps NetworkClientEnding();
  Routine::Steps NetworkClientGreedDefeat();
  Routine::Steps WaitWhileConnected(float seconds, std::string_view where);
  Routine::Steps QuitIfDisconnected(std::string_view where);

  // What the states share: run_routine.cpp. Each check jumps when it applies.
  Routine::Yield QuitWith(Result outcome);
  /// The same, with the island fading out.
  Routine::Yield LeaveWith(Result outcome);
  Routine::Steps UserCheck();
  Routine::Steps UserAndJoinCheck();
  Routine::Steps RestartCheck();
  /// The flags that end the run or call for a prompt in just the same way in play and after the menu.
  Routine::Steps ActOnCommonFlag(bool& prompted);
  bool MenuWasAskedFor() const;
  static bool UserChanged();
  static bool IsPushingStick(int playerId);
  static bool InChallenge();
  static Ref<InfoText> ShowHint(Hint hint, InfoText::ShowPos position, float delay = 0.f,
                                std::optional<float> duration = {}, bool showNow = true);
  /// Shows a hint, if the tutorial has it, for `seconds`.
  static Routine::Steps ShowHintFor(Hint hint, InfoText::ShowPos position, float seconds);
  /// Where the cameras look when the cave has been blown up.
  static float CaveMouthX();
  /// Takes the monarchs out of the players' hands and stops the clock.
  void FreezeForEnding();
  void ResumeAfterVictory();
};
