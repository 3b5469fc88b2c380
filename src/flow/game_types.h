#pragma once

#include <array>
#include <optional>

// The vocabulary of an island run, for headers that cannot include the whole Game. It has an alias for each.

enum class GameState {
  Loading = 0,
  Intro = 1,
  Playing = 2,
  Menu = 4,
  Loss = 8,
  GreedDefeat = 16,
  SailingAway = 32,
  NetworkClientPlaying = 64,
  NetworkClientEnding = 128,
  NetworkClientGreedDefeat = 256,
  Quitting = 512,
  ChallengeEnd = 1024,
  WaitingForP2 = 2048,
};

/// Why a run ended, which tells the program what comes next.
enum class GameResult {
  None,
  SailedAway,
  Lost,
  RestartCampaign,
  RestartIsland,
  Reload,
  LoadCampaign0,
  LoadCampaign1,
  LoadCampaign2,
  StartNewChallenge,
  RestartChallenge,
  EndChallenge,
  LoadChallenge,
  Join,
  Disconnect,
  Disconnected,
  HostChangedLand,
  SwitchUser,
  UserChanged,
  Quit,
};

/// An event: the run acts on it only in the step that it causes.
enum class GameRunSignal { ShowMenu, AdvanceEnding, SaveNow };

/// A standing order: it stays until the run clears it.
enum class GameRunFlag {
  None,
  Lost,
  TimeUp,
  SailAway,
  GreedDefeat,
  Disconnected,
  JoinRemoteGame,
  HostChangedLand,
  CoopPrompt,
  CoopEndPrompt,
  UserChanged,
  ForceDisconnect,
  ChallengeEnd,
  Reload,
  P2LeftMpChallenge,
  LoadCampaign0,
  LoadCampaign1,
  LoadCampaign2,
};

struct GameRunSignalArgs {
  int playerId = 0;           ///< Who asked for the menu.
  bool interactable = false;  ///< Whether that menu takes input.
};

struct GameRunFlagArgs {
  // What a host tells its client when the greed is defeated.
  std::array<float, 5> statSet0{};  ///< Day, enemies killed, reign, coins spent, games started.
  std::array<float, 5> statSet1{};  ///< Archers, farmers, knights, workers, pikemen.
  bool rollCredits = false;
  bool caveDeath = false;

  /// Turns a loss into an absence of so many days, to try out an island's decay.
  std::optional<int> quickDecayDays;
};

enum class WorldTapObject { OpenSpace, Coin, Payable };

enum class CinematicSequenceID { CrownLoss };
