#pragma once

#include "common/scene/manager.h"
#include "routine/handles.h"

class IRichPresencePlatformInterface;

/// Tells the platform, at most once every 20 seconds, which status line to show to the player's friends.
class RichPresence : public Manager {
 public:
  enum class RPState { InMenu, LandOne, LandTwo, LandThree, LandFour, LandFive, OnBoat, InCave, None };
  enum class RPJoinableCriteria { Any, JoinableOnly, UnjoinableOnly };

  struct RichPresenceData {
    RPState state = RPState::InMenu;
    std::string xboxHookup;
    std::string locID;
    RPJoinableCriteria joinableCriteria = RPJoinableCriteria::Any;
    std::vector<std::string> ps4LanguageStrings;  ///< In the order of `languageCodes`.
  };

  static inline bool shouldLog = true;
  static void Log(std::string_view text);

  void Refresh(bool forceMenuOpen = false, bool forceMenuClose = false);
  void ForceRefresh() { Refresh(); }
  /// Sends the first record that fits the state, if there is one.
  void SetRichPresence(RPState richPresenceState);
  /// The platform's answer to the last send.
  void RichPresenceResponse(bool hasFailed);
  void SetPlatformInterface(std::shared_ptr<IRichPresencePlatformInterface> platformInterface);

  void Init() override;
  void OnLevelLoaded() override;

  std::vector<std::string> languageCodes;
  std::vector<RichPresenceData> richPresenceData;
  const RichPresenceData* mostRecentData = nullptr;

 private:
  static RPState DecideState(bool forceMenuOpen, bool forceMenuClose);
  const RichPresenceData* FindData(RPState state) const;
  Routine::Steps PresenceUpdate_(RPState& newRPState, bool& hasFailed);

  std::shared_ptr<IRichPresencePlatformInterface> _platformInterface;
  ISkein<RPState, bool> _updateRoutine;
  RPState _currentRPState = RPState::None;  ///< What the platform has confirmed.
  RPState _requestedState = RPState::None;
};

/// A platform's presence service. It answers each send through `RichPresenceResponse`.
class IRichPresencePlatformInterface {
 public:
  virtual ~IRichPresencePlatformInterface() = default;
  virtual void Init() = 0;
  virtual void SetRichPresence(RichPresence& richPresence, const RichPresence::RichPresenceData& newRichPresence) = 0;
};

/// For a platform that shows no presence.
class RichPresencePlatformInterfaceDebug final : public IRichPresencePlatformInterface {
 public:
  void Init() override {}
  void SetRichPresence(RichPresence&, const RichPresence::RichPresenceData&) override {}
};
