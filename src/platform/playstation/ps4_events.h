#pragma once

// What the PlayStation's online service tells the game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/transport/transport.h"

struct PS4Response {
  bool hasFailed() const { return isError || returnCode != 0; }
  int32_t returnValue() const { return static_cast<int32_t>(returnCode); }

  bool isError = false;
  uint32_t returnCode = 0;
  bool hasServerError = false;
  int httpStatus = 0;
};

struct PS4RoomMember {
  int roomMemberId = 0;
  bool isOwner = false;
  bool signallingEstablished = false;
  uint32_t ipAddress = 0;
  int port = 0;
};

struct PS4Room {
  uint64_t roomId = 0;
  std::vector<PS4RoomMember> members;
};

struct PS4RoomResponse : PS4Response {
  std::optional<PS4Room> room;
};

struct PS4RoomUpdate : PS4Response {
  enum class Reason { MemberJoined, MemberLeft, MemberSignallingChanged, RoomDestroyed, KickedOut, Other };

  Reason reason = Reason::Other;
  PS4RoomMember member;
};

struct PS4Invitation : PS4Response {
  std::string sessionId;
};

struct PS4PlayTogether {
  int userId = 0;
  std::vector<uint64_t> inviteeAccountIds;
};

struct PS4InvitationRequest {
  uint32_t serviceLabel = 0;
  int userId = 0;
  bool async = true;
  std::vector<uint64_t> recipients;
  bool recipientsEditableByUser = false;
  uint64_t roomId = 0;
};

enum class PS4NetworkEvent { Connected, Disconnected };

/// A change of the network's state.
struct PS4NetStateChange {
  PS4NetworkEvent netEvent = PS4NetworkEvent::Disconnected;
};

/// The service's id of a session; none until one is given.
struct PS4SessionId {
  std::optional<std::string> data;
};

struct PS4UserState {
  bool isLoggedIn = true;
  bool isSignedIn = true;  ///< To the online service.
};

/// What the platform's transport starts a client with: its own protocols, and the host's channels in the host's order.
struct PS4ConnectionConfig {
  bool usePlatformSpecificProtocols = false;
  std::vector<Transport::Channel> channels;
};
