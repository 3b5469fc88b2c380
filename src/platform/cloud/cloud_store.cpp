/*
 * Plays the server of the cloud service from a folder on disk. Opening a store locks the folder
 * and reads the accounts into memory; methods that change an account edit that copy, and Save
 * writes it all back. Work on an account's data or files goes through account(), so Authenticate
 * has to come first. Files live in one folder per area and account, and an upload passes from the
 * staged area to the stored one. Requests that cannot be met end in a CloudRefusal.
 */
#include "platform/cloud/cloud_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/content/json.h"
#include "engine/core/utf8.h"
#include "engine/os/cipher.h"
#include "engine/os/digest.h"
#include "engine/os/files.h"
#include "platform/cloud/checksum_record.h"
#include "platform/service_line.h"

REFLECT(CloudStore::Link) {
  FIELD(kind);
  FIELD(userId);
}

REFLECT(CloudStore::Value) {
  FIELD(key);
  FIELD(text);
}

REFLECT(CloudStore::Account) {
  FIELD(id);
  FIELD(username);
  FIELD(email);
  FIELD(passwordHash);
  FIELD(contactEmail);
  FIELD(contactEmailConfirmed);
  FIELD(confirmationDigest);
  FIELD(ticketDigests);
  FIELD(links);
  FIELD(userData);
}

REFLECT(CloudStore::Directory) { FIELD(accounts); }

namespace fs = std::filesystem;
using enum PlayFabErrorCode;

namespace {

constexpr size_t MinUsername = 3, MaxUsername = 20;
constexpr size_t MinPassword = 6, MaxPassword = 20;
// Per account. A further login ends the oldest session.
constexpr size_t MaxSessions = 8;
constexpr int BadRequest = 400, Unauthorized = 401, NotFound = 404;
constexpr std::string_view AddressPrefix = "store:";
constexpr std::string_view Staged = "staged", Stored = "files";

[[noreturn]] void Refuse(PlayFabErrorCode code, std::string message, int httpStatus = BadRequest) {
  throw CloudRefusal({.code = code, .message = std::move(message), .httpStatus = httpStatus});
}

// Names the faulty field in the error's details, so that the caller can tell which input to
// correct.
void RequireField(bool isValid, const char* field) {
  if (!isValid)
    throw CloudRefusal({InvalidParams, "Invalid input parameters", {{field, "is not of the right form"}}, BadRequest});
}

bool HasLength(const std::string& text, size_t min, size_t max) {
  return Utf8::Length(text) >= min && Utf8::Length(text) <= max;
}

bool IsUsername(const std::string& text) {
  // The letter is taken as unsigned because isalnum is undefined for negative values.
  return HasLength(text, MinUsername, MaxUsername) &&
         std::ranges::all_of(text, [](unsigned char letter) { return std::isalnum(letter); });
}

bool IsEmail(const std::string& text) {
  const size_t at = text.find('@');
  // Spaces, tabs and line breaks are refused. Bytes of letters outside ASCII pass, since as
  // unsigned values they lie above the space.
  const bool isPrintable = std::ranges::all_of(text, [](unsigned char letter) { return letter > ' '; });
  return isPrintable && at != 0 && at != std::string::npos && text.find('.', at + 2) < text.size() - 1;
}

/// Tickets and codes are random, so a plain digest keeps them from whoever reads the store.
std::string DigestOf(const std::string& secret) { return Digest::Md5(AsBytes(secret)); }

std::string NameIn(const std::string& address) {
  if (!address.starts_with(AddressPrefix)) Refuse(InvalidRequest, "No such address", NotFound);
  return address.substr(AddressPrefix.size());
}

}  // namespace

CloudStore::CloudStore(fs::path folder) : _folder(std::move(folder)) {
  fs::create_directories(_folder);
  // The lock belongs to this opening of the file, so a second store on the same folder waits even
  // within one program, and for ever on the same thread. O_CLOEXEC stops a program started
  // meanwhile from inheriting the lock.
  _lock = open((_folder / "lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  try {
    if (_lock < 0 || flock(_lock, LOCK_EX) != 0)
      throw std::system_error(errno, std::generic_category(), "Locking the cloud store");
    if (fs::exists(_folder / "accounts.json")) Json::Read(Files::ReadText(_folder / "accounts.json"), _directory);
  } catch (...) {
    if (_lock >= 0) close(_lock);
    throw;
  }
}

// Closing the file also releases the lock.
CloudStore::~CloudStore() { close(_lock); }

void CloudStore::Save() const {
  Files::Replace(_folder / "accounts.json", Json::Write(_directory, true), Files::Access::OwnerOnly);
}

// Compares without regard to case, so "Ann" and "ann" are the same username. `field` chooses the
// member to search. An empty text would match the first account that has nothing in that field.
// The pointer holds only until an account is added.
CloudStore::Account* CloudStore::Find(std::string Account::* field, const std::string& text) {
  const auto found = std::ranges::find(_directory.accounts, Utf8::ToLower(text),
                                       [field](const Account& one) { return Utf8::ToLower(one.*field); });
  return found == _directory.accounts.end() ? nullptr : &*found;
}

CloudStore::Account* CloudStore::FindLinked(const CloudIdentity& identity) {
  if (identity.token.empty())
    Refuse(identity.kind == CloudIdentityKind::Steam ? InvalidSteamTicket : InvalidParams,
           "The platform's proof is missing");
  for (Account& one : _directory.accounts) {
    for (const Link& link : one.links) {
      // The same id on two platforms stands for two users, so the kind has to match too.
      if (link.kind == identity.kind && link.userId == identity.userId) return &one;
    }
  }
  return nullptr;
}

// Gives the account a new session. The ticket itself goes only to the client, and its digest is
// what Authenticate later looks for.
CloudLogin CloudStore::OpenSession(Account& owner) {
  CloudLogin login{owner.id, ServiceLine::NewToken(), ServiceLine::NewToken()};
  if (!owner.contactEmail.empty()) {
    login.contactEmailStatus =
        owner.contactEmailConfirmed ? EmailVerificationStatus::Confirmed : EmailVerificationStatus::Pending;
  }
  // Digests are kept oldest first. With eight stored, a ninth login drops the first, and that
  // device's next request is refused as expired.
  if (owner.ticketDigests.size() >= MaxSessions) owner.ticketDigests.erase(owner.ticketDigests.begin());
  owner.ticketDigests.push_back(DigestOf(login.sessionTicket));
  // This also stores the account that Register has just added, as Register does not save by
  // itself.
  Save();
  return login;
}

CloudLogin CloudStore::Register(const std::string& username, const std::string& email, const std::string& password) {
  RequireField(IsUsername(username), "Username");
  RequireField(IsEmail(email), "Email");
  RequireField(HasLength(password, MinPassword, MaxPassword), "Password");
  if (Find(&Account::username, username)) Refuse(UsernameNotAvailable, "Username not available");
  if (Find(&Account::email, email)) Refuse(EmailAddressNotAvailable, "Email address not available");
  // The reference to the new account is used at once, before anything else can make the list grow
  // and move it.
  return OpenSession(_directory.accounts.emplace_back(
      Account{ServiceLine::NewToken(), username, email, Cipher::HashPassword(password)}));
}

// `owner` may be null, which is how a failed search arrives here. The caller picks the code for a
// wrong password, so that it fits the kind of name that was typed.
CloudLogin CloudStore::LoginWithPassword(Account* owner, const std::string& password, PlayFabErrorCode wrongPassword) {
  if (!owner) Refuse(AccountNotFound, "User not found");
  if (!Cipher::VerifyPassword(owner->passwordHash, password)) Refuse(wrongPassword, "Wrong password");
  return OpenSession(*owner);
}

CloudLogin CloudStore::LoginWithUsername(const std::string& username, const std::string& password) {
  RequireField(IsUsername(username), "Username");
  return LoginWithPassword(Find(&Account::username, username), password, InvalidUsernameOrPassword);
}

CloudLogin CloudStore::LoginWithEmail(const std::string& email, const std::string& password) {
  RequireField(IsEmail(email), "Email");
  return LoginWithPassword(Find(&Account::email, email), password, InvalidEmailOrPassword);
}

CloudLogin CloudStore::LoginWithIdentity(const CloudIdentity& identity) {
  Account* owner = FindLinked(identity);
  if (!owner) Refuse(AccountNotFound, "User not found");
  return OpenSession(*owner);
}

void CloudStore::SendMail(const std::string& address, std::string_view text) const {
  const fs::path outbox = _folder / "outbox.txt";
  // Replace writes the file as a whole, so the earlier mail is read first and written back in
  // front of the new line.
  const std::string earlier = fs::exists(outbox) ? Files::ReadText(outbox) : "";
  Files::Replace(outbox, Format("{0}To {1}: {2}\n", earlier, address, text), Files::Access::OwnerOnly);
}

void CloudStore::SendRecoveryEmail(const std::string& email) {
  RequireField(IsEmail(email), "Email");
  const Account* owner = Find(&Account::email, email);
  if (!owner) Refuse(AccountNotFound, "User not found");
  SendMail(email, Format("Somebody has asked to recover the account {0}.", owner->username));
}

bool CloudStore::ConfirmEmail(const std::string& code) {
  Account* owner = Find(&Account::confirmationDigest, DigestOf(code));
  if (!owner) return false;
  owner->contactEmailConfirmed = true;
  // This makes a code work only once: the same one then finds no account and gets false.
  owner->confirmationDigest.clear();
  Save();
  return true;
}

// An empty ticket passes and leaves no account chosen, so a client that is not logged in can still
// ask for a recovery mail or confirm an address. Anything that needs an account is then refused by
// account(). A ticket that matches no digest is refused here, as expired.
void CloudStore::Authenticate(const std::string& sessionTicket) {
  const std::string digest = DigestOf(sessionTicket);
  for (Account& one : _directory.accounts) {
    if (std::ranges::count(one.ticketDigests, digest) > 0) _authenticated = &one;
  }
  if (!_authenticated && !sessionTicket.empty()) Refuse(ExpiredAuthToken, "The session has expired", Unauthorized);
}

CloudStore::Account& CloudStore::account() {
  if (!_authenticated) Refuse(NotAuthorized, "Not logged in", Unauthorized);
  return *_authenticated;
}

void CloudStore::SetContactEmail(const std::string& email) {
  RequireField(IsEmail(email), "Email");
  const std::string code = ServiceLine::NewToken();
  account().contactEmail = email;
  account().contactEmailConfirmed = false;
  // Replacing the digest voids the code mailed for an earlier address.
  account().confirmationDigest = DigestOf(code);
  // Saved before the mail is written, so that a code in the outbox can already be confirmed.
  Save();
  SendMail(email, "To confirm this address, start the game with +cloudConfirm " + code);
}

CloudAccountInfo CloudStore::GetAccountInfo() {
  CloudAccountInfo info{account().id, account().username, account().email};
  // The map has room for one user of each kind, which AddLink ensures.
  for (const Link& link : account().links) info.linkedUsers[link.kind] = link.userId;
  return info;
}

void CloudStore::AddLink(const CloudIdentity& identity) {
  const Account* holder = FindLinked(identity);
  // Linking a user that this account already holds is allowed, and merely renews the link.
  if (holder && holder != &account()) Refuse(LinkedAccountAlreadyClaimed, "Another account holds this user");
  RemoveLink(identity.kind);
  account().links.push_back({identity.kind, identity.userId});
  // RemoveLink has saved the account without the new link, so it must be saved again.
  Save();
}

void CloudStore::RemoveLink(CloudIdentityKind kind) {
  std::erase_if(account().links, [kind](const Link& link) { return link.kind == kind; });
  Save();
}

// A key that the account does not have is left out of the answer, with no error.
CloudUserData CloudStore::GetUserData(const std::vector<std::string>& keys) {
  CloudUserData data;
  for (const Value& value : account().userData) {
    if (keys.empty() || std::ranges::count(keys, value.key) > 0) data[value.key] = value.text;
  }
  return data;
}

// Merges by key: with a=1 and b=2 stored, an update of b=3 and c=4 leaves a=1, b=3 and c=4.
// Erasing first keeps each key single. An empty text is stored like any other and does not remove
// its key.
void CloudStore::UpdateUserData(const CloudUserData& data) {
  std::erase_if(account().userData, [&](const Value& value) { return data.contains(value.key); });
  for (const auto& [key, text] : data) account().userData.push_back({key, text});
  Save();
}

fs::path CloudStore::Area(std::string_view area) {
  // The id comes from the accounts file and is about to become a folder's name, so it is checked
  // first.
  if (!Files::IsPlainName(account().id)) Refuse(ProfileDoesNotExist, "The account's record is damaged");
  const fs::path folder = _folder / area / account().id;
  // Made on demand, so that ListFiles can walk the folder of an account that has never stored a
  // file.
  fs::create_directories(folder);
  return folder;
}

fs::path CloudStore::PathOf(std::string_view area, const std::string& name) {
  // The check must come before the join: a path joined with an absolute name drops the account's
  // folder altogether.
  RequireField(Files::IsPlainName(name), "FileNames");
  return Area(area) / name;
}

CloudFileInfo CloudStore::Describe(const std::string& name) {
  const Bytes content = Files::Read(PathOf(Stored, name));
  return {name, ChecksumRecord::GetMD5Hash(content), static_cast<int>(content.size()),
          std::string(AddressPrefix) + name};
}

OrderedMap<std::string, std::string> CloudStore::InitiateUploads(const std::vector<std::string>& names) {
  // Clears what an unfinished upload left behind, which FinalizeUploads would otherwise take for
  // the new content. It also checks the names, as each goes through PathOf.
  AbortUploads(names);
  OrderedMap<std::string, std::string> addresses;
  for (const std::string& name : names) addresses[name] = std::string(AddressPrefix) + name;
  return addresses;
}

void CloudStore::Put(const std::string& address, const Bytes& content) {
  Files::Replace(PathOf(Staged, NameIn(address)), content);
}

std::vector<CloudFileInfo> CloudStore::FinalizeUploads(const std::vector<std::string>& names) {
  // All names are checked before any file moves, so one missing upload leaves the stored files as
  // they were.
  for (const std::string& name : names) {
    if (!fs::exists(PathOf(Staged, name))) Refuse(InvalidRequest, name + " has not been uploaded");
  }
  std::vector<CloudFileInfo> files;
  for (const std::string& name : names) {
    // The rename replaces a stored file of that name. Names must not repeat, since a second rename
    // would find nothing staged and throw.
    fs::rename(PathOf(Staged, name), PathOf(Stored, name));
    files.push_back(Describe(name));
  }
  return files;
}

void CloudStore::AbortUploads(const std::vector<std::string>& names) {
  // Removing a file that does not exist is no error, so names that were never staged are fine.
  for (const std::string& name : names) fs::remove(PathOf(Staged, name));
}

void CloudStore::DeleteFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names) fs::remove(PathOf(Stored, name));
}

std::vector<CloudFileInfo> CloudStore::ListFiles() {
  std::vector<CloudFileInfo> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(Area(Stored))) {
    if (entry.is_regular_file()) files.push_back(Describe(entry.path().filename()));
  }
  // A folder is walked in no particular order, so sorting makes the answer the same each time.
  std::ranges::sort(files, {}, &CloudFileInfo::fileName);
  return files;
}

Bytes CloudStore::Get(const std::string& address) {
  // Takes the address that Describe gave as downloadUrl: "store:a" leads to the stored file "a".
  const fs::path file = PathOf(Stored, NameIn(address));
  if (!fs::exists(file)) Refuse(InvalidRequest, "No such file", NotFound);
  return Files::Read(file);
}
