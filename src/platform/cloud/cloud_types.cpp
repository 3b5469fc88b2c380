/*
 * Names the values of the cloud enumerations and turns a service error into text.
 */
#include "platform/cloud/cloud_types.h"

// Names are listed without numbers, in the order of the declaration.
ENUM_NAMES(PlayFabErrorCode, Success, InvalidParams, AccountNotFound, AccountBanned, InvalidUsernameOrPassword,
           InvalidTitleId, InvalidEmailAddress, EmailAddressNotAvailable, InvalidUsername, InvalidPassword,
           UsernameNotAvailable, InvalidSteamTicket, LinkedAccountAlreadyClaimed, UnknownError, NameNotAvailable,
           InvalidRequest, NotAuthorized, ServiceUnavailable, DownstreamServiceUnavailable, InvalidEmailOrPassword,
           InvalidContentType, ExpiredAuthToken, LinkedIdentifierAlreadyClaimed, NotAuthorizedByTitle, OverLimit,
           ProfaneDisplayName, DataUpdateRateExceeded, ProfileDoesNotExist, AccountDeleted, NoContactEmailAddressFound,
           TitleDeleted, EmailRecipientBlacklisted, GameCenterNotSignedIn, NsaIDBanned);
ENUM_NAMES(CloudIdentityKind, Xbox, Psn, Google, GameCenter, Steam, Custom);

// An error whose code is still Success gives its message alone. Each faulty field adds a line, so
// a malformed address given to Register ends the report with "Email: is not of the right form".
std::string PlayFabError::ToString() const {
  std::string report = code == PlayFabErrorCode::Success ? message : Format("{0}: {1}", code, message);
  for (const auto& [field, fault] : details) report += Format("\n{0}: {1}", field, fault);
  return report;
}
