#pragma once

#include "engine/engine.h"
#include "engine/os/bytes.h"

/// The cloud service's error codes. The login screens build text keys from their names.
enum class PlayFabErrorCode {
  Success = 0,
  InvalidParams = 1000,
  AccountNotFound = 1001,
  AccountBanned = 1002,
  InvalidUsernameOrPassword = 1003,
  InvalidTitleId = 1004,
  InvalidEmailAddress = 1005,
  EmailAddressNotAvailable = 1006,
  InvalidUsername = 1007,
  InvalidPassword = 1008,
  UsernameNotAvailable = 1009,
  InvalidSteamTicket = 1010,
  LinkedAccountAlreadyClaimed = 1012,
  UnknownError = 1039,
  NameNotAvailable = 1058,
  InvalidRequest = 1071,
  NotAuthorized = 1089,
  ServiceUnavailable = 1123,
  DownstreamServiceUnavailable = 1127,
  InvalidEmailOrPassword = 1142,
  InvalidContentType = 1144,
  ExpiredAuthToken = 1153,
  LinkedIdentifierAlreadyClaimed = 1184,
  NotAuthorizedByTitle = 1191,
  OverLimit = 1214,
  ProfaneDisplayName = 1234,
  DataUpdateRateExceeded = 1287,
  ProfileDoesNotExist = 1298,
  AccountDeleted = 1322,
  NoContactEmailAddressFound = 1325,
  TitleDeleted = 1347,
  EmailRecipientBlacklisted = 1427,
  GameCenterNotSignedIn = 6002,
  NsaIDBanned = 6003,
};

struct PlayFabError {
  std::string ToString() const;

  PlayFabErrorCode code = PlayFabErrorCode::Success;
  std::string message;
  std::map<std::string, std::string> details;  ///< What is wrong with which field of the request.
  int httpStatus = 0;
};

/// The platforms whose users can be linked to a cloud account.
enum class CloudIdentityKind { Xbox, Psn, Google, GameCenter, Steam, Custom };

/// Proof of who a platform's user is. Never log it.
struct CloudIdentity {
  CloudIdentityKind kind = CloudIdentityKind::Custom;
  std::string userId;
  std::string token;
};

enum class EmailVerificationStatus { Unverified, Pending, Confirmed };

struct CloudLogin {
  std::string playerId;
  std::string entityToken;
  std::string sessionTicket;
  std::optional<EmailVerificationStatus> contactEmailStatus;  ///< None without a contact address.
};

struct CloudAccountInfo {
  std::string playerId;
  std::string username;
  std::string email;
  std::map<CloudIdentityKind, std::string> linkedUsers;
};

struct CloudFileInfo {
  std::string fileName;
  std::string checksum;
  int size = 0;
  std::string downloadUrl;
};

using CloudUserData = OrderedMap<std::string, std::string>;
using FileContents = OrderedMap<std::string, Bytes>;

// The two callbacks of a request. Either may be empty.
template <class... Answer>
using OnCloudSuccess = std::function<void(const Answer&...)>;
using OnCloudError = std::function<void(const PlayFabError&)>;

/// A save file on one side. A local one has its bytes and their digest, one in the cloud the service's checksum.
struct FileMetadata {
  std::string FileName;
  Bytes Data;
  int Size = 0;
  std::string MD5Checksum;
  std::string ETagChecksum;
  CloudFileInfo metaData;
};
