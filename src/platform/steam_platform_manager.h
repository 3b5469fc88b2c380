#pragma once

#include "engine/engine.h"
#include "routine/handles.h"

/// The layer for the Steam store. It holds no connection to the store: there is no lobby, no name and no ticket. Its
/// routines tie a join or a failure that the store reports into the program.
class SteamPlatformManager : public Component {
 public:
  static constexpr const char* TARGET_IP_KEY = "host_ip";  ///< Under which a host publishes its address.
  static constexpr int STEAM_MAX_MSG_SIZE = 1480;
  static constexpr int STEAM_MAX_PAYLOAD_SIZE = 1300;

  static inline Ref<SteamPlatformManager> Inst;

  /// Between a dotted address and the number whose highest byte is its first part. Any other text throws.
  static uint32_t IPConvert(const std::string& ip);
  static std::string IPConvert(uint32_t ip);

  static std::string LocalUsername() { return "--"; }
  static std::string RemoteUsername() { return "--"; }
  /// The store's session ticket, in hexadecimal digits. Without a store there is none: the empty text.
  static std::string GetSteamAuthTicket();

  void CreateLobby() {}
  void JoinLobbyFromBoot(uint64_t /*lobbyId*/) {}
  void FinishLobbyProcessing() {}
  static Task WaitForSteam() { co_return; }
  static Task UnlockAchievementWhenReady(std::string /*achievementId*/) { co_return; }
  static Task SetAchievementStatusWhenReady() { co_return; }

  Routine::Steps AwaitConnectionProcess();
  /// Until the program is ready to go from one online game straight to the next.
  Routine::Steps AwaitPD();
  static Routine::Steps HandleConnectionFailure();
  static Routine::Steps HandleInviteJoin();

  void OnCreate() override { Inst = this; }

  uint32_t appId = 0;
};

class SteamManager : public Component {
 public:
  static constexpr bool Initialized = false;
};
