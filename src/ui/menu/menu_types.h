#pragma once

// The answers that the menu's panels give to the rest of the game. Menu has them under the same names.

/// What the island run is to do once the menu has closed.
enum class MainResult {
  None,
  RestartCampaign,
  RestartIsland,
  LoadCampaign0,
  LoadCampaign1,
  LoadCampaign2,
  StartNewChallenge,
  LoadChallenge,
  Join,
  Disconnect,
  Quit,
  SwitchUser,
};

enum class SaveFailureResponse { TryAgain, RestartIsland, RestartCampaign, ContinueAnyway };
enum class LoadInvalidVersionResponse { DeleteLocal, Quit };
enum class CoopPromptResponse { StaySinglePlayer, StartSplitscreen };
enum class CoopEndPromptResponse { StaySplitscreen, StopSplitscreen };
enum class GenericDialogueType { Confirm, OkCancel };
enum class GenericDialogueReturn { Ok, Cancel };

enum class ChallengePanelResult { None, LoadChallenge, StartNew };
enum class ChallengeMode { Singleplayer, Multiplayer };
enum class ChallengeRankupPanelResult { None, Restart, Campaign, ChallengeMenu };
enum class TwoPlayersRequiredPromptReturn { Coop, Invite, PlayerJoining, QuitChallenge, Join };

enum class MapTimelineState { Closing, Closed, ShowingMapOnly, ShowingWithTimeline, Opening };

/// How the map screen is to open.
struct MapTimelineOptions {
  bool showTimeline = false;
  bool userCanCloseMap = false;
  bool userCanSelectLand = false;
  /// Rebuilds the rows of reigns.
  bool updateReign = false;
  int initiallyFocusedLand = 0;
  int targetFocusedLand = 0;

  bool operator==(const MapTimelineOptions&) const = default;
};

namespace MenuX {

constexpr bool IsRestart(SaveFailureResponse response) {
  return response == SaveFailureResponse::RestartIsland || response == SaveFailureResponse::RestartCampaign;
}

}  // namespace MenuX
