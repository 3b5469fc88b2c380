#pragma once

#include <filesystem>
#include <stdexcept>

#include "platform/cloud/cloud_types.h"

/// What the store throws when it refuses a request.
struct CloudRefusal : std::runtime_error {
  explicit CloudRefusal(PlayFabError refusal) : std::runtime_error(refusal.message), error(std::move(refusal)) {}

  PlayFabError error;
};

/// The far side of the cloud service, as a folder: accounts, their user data and their files. Devices that share the
/// folder share the accounts. An instance serves one request, and keeps other programs out meanwhile.
class CloudStore {
 public:
  struct Link {
    CloudIdentityKind kind = CloudIdentityKind::Custom;
    std::string userId;
  };

  struct Value {
    std::string key;
    std::string text;
  };

  struct Account {
    std::string id;
    std::string username;
    std::string email;
    std::string passwordHash;
    std::string contactEmail;
    bool contactEmailConfirmed = false;
    std::string confirmationDigest;
    std::vector<std::string> ticketDigests;  ///< Of the latest sessions.
    std::vector<Link> links;
    std::vector<Value> userData;
  };

  struct Directory {
    std::vector<Account> accounts;
  };

  explicit CloudStore(std::filesystem::path folder);
  CloudStore(const CloudStore&) = delete;
  ~CloudStore();

  // Each of these opens a session.
  CloudLogin Register(const std::string& username, const std::string& email, const std::string& password);
  CloudLogin LoginWithUsername(const std::string& username, const std::string& password);
  CloudLogin LoginWithEmail(const std::string& email, const std::string& password);
  CloudLogin LoginWithIdentity(const CloudIdentity& identity);

  // Mail goes to the file "outbox.txt".
  void SendRecoveryEmail(const std::string& email);
  /// False when no mail has carried this code.
  bool ConfirmEmail(const std::string& code);

  /// Everything below acts on the account whose session this is.
  void Authenticate(const std::string& sessionTicket);

  void SetContactEmail(const std::string& email);
  CloudAccountInfo GetAccountInfo();
  void AddLink(const CloudIdentity& identity);
  void RemoveLink(CloudIdentityKind kind);

  /// No keys stands for all.
  CloudUserData GetUserData(const std::vector<std::string>& keys);
  void UpdateUserData(const CloudUserData& data);

  // An upload is staged, and replaces the file only when it is finalised.
  OrderedMap<std::string, std::string> InitiateUploads(const std::vector<std::string>& names);
  void Put(const std::string& address, const Bytes& content);
  std::vector<CloudFileInfo> FinalizeUploads(const std::vector<std::string>& names);
  void AbortUploads(const std::vector<std::string>& names);
  void DeleteFiles(const std::vector<std::string>& names);
  std::vector<CloudFileInfo> ListFiles();
  Bytes Get(const std::string& address);

 private:
  Account* Find(std::string Account::* field, const std::string& text);
  Account* FindLinked(const CloudIdentity& identity);
  Account& account();
  CloudLogin OpenSession(Account& owner);
  CloudLogin LoginWithPassword(Account* owner, const std::string& password, PlayFabErrorCode wrongPassword);
  void SendMail(const std::string& address, std::string_view text) const;
  std::filesystem::path Area(std::string_view area);
  std::filesystem::path PathOf(std::string_view area, const std::string& name);
  CloudFileInfo Describe(const std::string& name);
  void Save() const;

  std::filesystem::path _folder;
  Directory _directory;
  Account* _authenticated = nullptr;
  int _lock = -1;
};
