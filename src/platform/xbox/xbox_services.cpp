/*
 * Plays the console's services within this process, over tables of users, blobs and sessions.
 * Requests go through Begin, which posts them on the service line and, when the line answers, does
 * the work and then tells the caller's handler. Session requests report differently:
 * BeginSessionWork turns each result into an entry in `events`, which the game collects with
 * DoWork. Lobby and game are separate copies of a session, so the order in which they are filled
 * matters. Tunnels open in two requests, the first handing over the tunnel and the second making
 * it Ready.
 */
#include "platform/xbox/xbox_services.h"

#include <charconv>

#include "engine/os/digest.h"

ENUM_NAMES(XboxTunnel::State, Invalid, CreatingOutbound, CreatingInbound, Ready, DestroyingLocal, DestroyingRemote,
           Destroyed);

namespace {

using EventType = XboxMultiplayerEvent::Type;

constexpr uint32_t NoSuchSession = 0x80190194;
constexpr int ActiveMember = 3;

// Undoes AddressOf. The split is at the last colon, so "a:b:80" gives host "a:b" and port 80. A
// failed decode becomes empty bytes, which have no colon and so end as nullopt.
std::optional<XboxTunnel> ParseAddress(const std::string& address) {
  const Bytes bytes = Digest::FromBase64(address).value_or(Bytes());
  const std::string_view text = AsText(bytes);
  const size_t colon = text.rfind(':');
  uint16_t port = 0;
  // An empty port fails here, and so does one beyond 16 bits, such as 70000.
  if (colon == std::string_view::npos ||
      std::from_chars(text.data() + colon + 1, text.data() + text.size(), port).ec != std::errc())
    return std::nullopt;
  return XboxTunnel{XboxTunnel::State::CreatingOutbound, std::string(text.substr(0, colon)), port};
}

}  // namespace

XboxServices& XboxServices::Inst() {
  static XboxServices services;
  return services;
}

// The operation is shared between the caller and the callback, so either may let go of it first.
XboxServices::Operation XboxServices::Begin(std::string_view request, std::function<void(XboxOperation&)> work,
                                            Handler done) {
  const auto operation = std::make_shared<XboxOperation>();
  _line.Post(request, [=](const ServiceLine::Mishap& mishap) {
    operation->result = mishap.error;
    // After a mishap the work is skipped and the tables stay as they were. The work may still set
    // `result` itself, as Read and JoinLobby do.
    if (mishap.error == 0 && work) work(*operation);
    // Must come before `done`, since success() is false until the operation is complete.
    operation->isComplete = true;
    if (done) done(*operation);
  });
  return operation;
}

std::optional<XboxUser> XboxServices::FindUserById(int id) const {
  const auto found = std::ranges::find(users, id, &XboxUser::Id);
  return found == users.end() ? std::nullopt : std::optional(*found);
}

void XboxServices::SignIn(const XboxUser& user) {
  // Replaces an earlier record with the same Id, so an Id is in the list once.
  std::erase_if(users, [&](const XboxUser& known) { return known.Id == user.Id; });
  users.push_back(user);
  OnUsersChanged(user.Id, true);
  OnUserSignIn(user.Id);
  // The lookup goes through `users`, so a current user who has signed out no longer counts and
  // another user can take their place. OnSignInComplete fires only for a user who becomes current
  // here.
  if (appCurrentUser()) return;
  appCurrentUserId = user.Id;
  OnAppCurrentUserChanged();
  OnSignInComplete(0, user.Id);
}

void XboxServices::SignOut(int id) {
  // The first two events run while the user is still in the list, so their handlers can look them
  // up. OnUsersChanged runs after the removal.
  OnSignOutStarted(id);
  OnUserSignOut(id);
  std::erase_if(users, [id](const XboxUser& user) { return user.Id == id; });
  OnUsersChanged(id, false);
}

void XboxServices::GetTokenAndSignature(int, std::string_view, Handler done) {
  Begin("Xbox.GetToken", [](XboxOperation& operation) { operation.data = ToBytes(ServiceLine::NewToken()); }, done);
}

// False means that nothing was requested and `done` will not run. The gamertag is copied now, so
// the lobby may be reset before the answer comes.
bool XboxServices::RequestProfile(int userId, const std::string& xboxUserId,
                                  std::function<void(const XboxUserProfile&, const XboxOperation&)> done) {
  if (!FindUserById(userId) || !lobbySession) return false;
  const auto member = std::ranges::find(lobbySession->members, xboxUserId, &XboxMember::xboxUserId);
  if (member == lobbySession->members.end()) return false;
  Begin("Xbox.RequestProfile", {},
        [done, profile = XboxUserProfile{member->debugGamertag}](const XboxOperation& operation) {
          done(profile, operation);
        });
  return true;
}

// For an unknown user there is no operation and `done` is not called.
XboxServices::Operation XboxServices::OpenStorage(const XboxStorageSpace& space, Handler done) {
  return FindUserById(space.userId) ? Begin("Xbox.OpenStorage", {}, done) : nullptr;
}

XboxServices::Operation XboxServices::Read(const XboxStorageSpace& space, const std::string& name, size_t bufferSize,
                                           Handler done) {
  // The blob is looked up when the request is answered, not when it is made. With a bufferSize of
  // 8, a blob of 8 bytes is read and one of 9 gives BufferTooSmall with `data` left empty.
  const auto read = [=, this](XboxOperation& operation) {
    const auto blob = blobs(space).find(name);
    if (blob == blobs(space).end()) {
      operation.result = XboxOperation::NotFound;
    } else if (blob->second.size() > bufferSize) {
      operation.result = XboxOperation::BufferTooSmall;
    } else {
      operation.data = blob->second;
    }
  };
  return Begin("Xbox.Read", read, done);
}

XboxServices::Operation XboxServices::Submit(const XboxStorageSpace& space, const std::string& name, Bytes content,
                                             Handler done) {
  return Begin(
      "Xbox.Submit",
      [=, this](XboxOperation& operation) {
        blobs(space)[name] = content;
        // Set only if the work runs: after a mishap `status` stays 0 and `result` holds the error.
        operation.status = XboxOperation::StorageSucceeded;
      },
      done);
}

XboxServices::Operation XboxServices::Delete(const XboxStorageSpace& space, const std::string& name, Handler done) {
  return Begin(
      "Xbox.Delete",
      [=, this](XboxOperation& operation) {
        // Erasing a name that is absent changes nothing and still counts as success.
        blobs(space).erase(name);
        operation.status = XboxOperation::StorageSucceeded;
      },
      done);
}

void XboxServices::BeginSessionWork(std::string_view request, XboxMultiplayerEvent outcome,
                                    std::function<void(XboxOperation&)> work) {
  Begin(request, work, [this, outcome](const XboxOperation& operation) {
    // Pushed after the work, so whoever reads the event finds the sessions already changed. A
    // failure arrives under the same type, so readers must check errorCode.
    events.push_back(outcome);
    events.back().errorCode = operation.result;
    if (!operation.success()) events.back().errorMessage = "The service refused the request";
  });
}

XboxMember XboxServices::MemberFor(int userId, const XboxSession& session) const {
  const XboxUser user = FindUserById(userId).value();
  // The id is the member count before the newcomer is added: 0 for the first, 1 for the second. An
  // unknown user makes value() throw.
  return {static_cast<uint32_t>(session.members.size()), user.UID, user.GameDisplayName, {}, ActiveMember};
}

void XboxServices::InitializeMultiplayer(std::string_view) {
  lobbySession.reset();
  gameSession.reset();
  events.clear();
}

void XboxServices::AddLocalUser(int userId) {
  // The lobby exists as soon as this returns and only the event waits for the answer, so the
  // connection address can be set straight afterwards.
  lobbySession = XboxSession{ServiceLine::NewToken()};
  lobbySession->members.push_back(MemberFor(userId, *lobbySession));
  lobbySession->hostUserId = lobbySession->members.front().xboxUserId;
  BeginSessionWork("Xbox.AddLocalUser", {EventType::UserAdded}, {});
}

void XboxServices::SetLocalMemberConnectionAddress(int userId, const std::string& address) {
  for (XboxMember& member : lobbySession.value().members) {
    if (member.xboxUserId == FindUserById(userId).value().UID) member.connectionAddress = address;
  }
}

void XboxServices::RemoveLocalUser(int userId) {
  // The UID is taken now, so the event can name the user even if they sign out before the answer.
  BeginSessionWork("Xbox.RemoveLocalUser",
                   {.type = EventType::UserRemoved, .removedUserId = FindUserById(userId).value().UID},
                   [this](XboxOperation&) {
                     lobbySession.reset();
                     gameSession.reset();
                   });
}

void XboxServices::JoinLobby(const std::string& activationUri, int userId) {
  BeginSessionWork("Xbox.JoinLobby", {EventType::JoinLobbyCompleted}, [=, this](XboxOperation& operation) {
    if (!invitations.contains(activationUri)) {
      operation.result = NoSuchSession;
      return;
    }
    // Works on a copy, so the invitation keeps its own member list. The host stays the one named
    // in the invitation.
    lobbySession = invitations[activationUri];
    lobbySession->members.push_back(MemberFor(userId, *lobbySession));
    JoinGameFromLobby({});  // The service takes a guest on into the lobby's game.
  });
}

void XboxServices::JoinGameFromLobby(std::string_view) {
  // Copies the lobby as it is at that moment. An address set on a lobby member later does not
  // reach the game session.
  BeginSessionWork("Xbox.JoinGame", {EventType::JoinGameCompleted},
                   [this](XboxOperation&) { gameSession = lobbySession; });
}

std::string XboxServices::AddressOf(std::string_view host, int port) {
  return Digest::ToBase64(AsBytes(Format("{0}:{1}", host, port)));
}
bool XboxServices::IsValidAddress(const std::string& address) { return ParseAddress(address).has_value(); }

XboxServices::Listener XboxServices::MakeTunnelListener(std::string_view templateName) {
  const auto listener = std::make_shared<XboxTunnelListener>();
  listener->templateName = templateName;
  return listener;
}

bool XboxServices::CreateTunnel(std::string_view, const std::string& address,
                                std::function<void(Tunnel, const XboxOperation&)> done) {
  const std::optional<XboxTunnel> parsed = ParseAddress(address);
  if (!parsed) return false;
  const auto tunnel = std::make_shared<XboxTunnel>(*parsed);
  // `done` gets the tunnel while it is still CreatingOutbound, so it can subscribe to the state
  // before Ready is set. After a failure `done` still runs, but no opening follows.
  Begin("Xbox.CreateTunnel", {}, [=, this](const XboxOperation& operation) {
    done(tunnel, operation);
    if (operation.success())
      Begin("Xbox.OpenTunnel", [tunnel](XboxOperation&) { tunnel->SetState(XboxTunnel::State::Ready); }, {});
  });
  return true;
}

void XboxServices::DestroyTunnel(Tunnel tunnel, std::function<void()> done) {
  tunnel->SetState(XboxTunnel::State::DestroyingLocal);
  // This is the handler and not the work, so the tunnel ends as Destroyed and `done` runs even if
  // the request fails.
  Begin("Xbox.DestroyTunnel", {}, [=](const XboxOperation&) {
    tunnel->SetState(XboxTunnel::State::Destroyed);
    done();
  });
}

void XboxServices::UpdateAchievement(const XboxUser&, const std::string& id, int percent, Handler done) {
  Begin("Xbox.UpdateAchievement", [=, this](XboxOperation&) { achievements[id] = percent; }, done);
}

void XboxServices::SetPresence(int, const std::string& presenceId, Handler done) {
  Begin("Xbox.SetPresence", [=, this](XboxOperation&) { presence = presenceId; }, done);
}
