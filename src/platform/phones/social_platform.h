#pragma once

#include "platform/service_line.h"

/// Stands in for a phone's game services: one user, and a record of what has been reported for them.
class SocialPlatform {
 public:
  struct User {
    std::string id = "local-user";
    std::string userName = "Monarch";
    bool authenticated = false;
  };

  struct Configuration {
    std::string oauthScope;
    bool requestServerAuthCode = false;
    bool requestIdToken = false;
  };

  /// Proof of the user's identity, for a server to check.
  struct Signature {
    std::string publicKeyUrl;
    uint64_t timestamp = 0;
    std::string signature;
    std::string salt;
    std::string playerID;
    std::string alias;
    std::string bundleID;
  };

  static SocialPlatform& Inst();

  void Activate(Configuration settings) { configuration = std::move(settings); }
  void Authenticate(std::function<void(bool success)> done);
  void SignOut() { localUser.authenticated = false; }
  /// The code is empty after a failure.
  void GetAnotherServerAuthCode(std::function<void(const std::string& code)> done);
  void GenerateSignature(std::function<void(const Signature&)> success,
                         std::function<void(const std::string& reason)> failure);

  void ReportScore(int score, const std::string& leaderboard) { scores[leaderboard] = score; }
  void ReportProgress(const std::string& achievement, double percent) { progress[achievement] = percent; }
  void ShowAchievementsUI() { shownScreen = "Achievements"; }
  void ShowLeaderboardUI() { shownScreen = "Leaderboards"; }

  User localUser;
  Configuration configuration;
  std::map<std::string, int> scores;
  std::map<std::string, double> progress;
  std::string shownScreen;

 private:
  ServiceLine _line;
};
