#pragma once
// The stand-in server's social accounts: device links, cloud saves and friends' progress, kept per
// social id in memory. The game server decides when a cloud copy conflicts with a device, and this
// one decides as follows: a cloud copy is offered (in the link reply, and as a "CloudSave" action of
// the summary of a request that names the social id) to every registration but the one that
// uploaded it last. The link reward is given once per social id.
//
// Saves carry a "sequence" that grows with every save of one registration: a save whose sequence
// is not above the last one kept from the same registration is refused ({"success": false}), so
// an older snapshot that arrives late never replaces a newer one.
//
// What it keeps is bounded (SetLimits): a link of a new social id past the accounts' limit, and a
// save that would take the cloud copies past their bytes or an account past kMaxRegistrations
// savers, are refused ({"success": false}).
//
// Not thread-safe on its own: the server calls it under its lock.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Tillbrook::Game {

class AccountsStandIn {
 public:
  // The kinds it answers: "linkDeviceToSocialNetwork", "SaveUserProgress", "GetFriendProgress".
  static bool Handles(const std::string& path);
  // The reply of one of them; `registration` is the requesting player's server id.
  nlohmann::json Reply(const std::string& path, const nlohmann::json& body, const std::string& registration, int64_t nowMs);
  // Adds the "CloudSave" action to a summary reply when a cloud copy waits for this registration.
  void AddCloudSave(nlohmann::json& summary, const std::string& socialId, const std::string& registration) const;

  // Registrations whose saves one account keeps apart.
  static constexpr std::size_t kMaxRegistrations = 100;
  void SetLimits(std::size_t accounts, std::size_t cloudSaveBytes) {
    maxAccounts_ = accounts;
    maxCloudBytes_ = cloudSaveBytes;
  }
  // The bytes of the cloud copies kept.
  std::size_t CloudBytes() const { return cloudBytes_; }

  void SetLinkReward(int32_t coins) { rewardCoins_ = coins; }
  void SetLinkAbTests(nlohmann::json abTests) { abTests_ = std::move(abTests); }
  // The cloud copy kept for a social id (null when none) and how many saves were refused as old.
  nlohmann::json CloudSave(const std::string& socialId) const;
  int StaleSaves() const { return staleSaves_; }
  int Links(const std::string& socialId) const;

 private:
  struct Account {
    nlohmann::json saveData;  // null while none
    std::string uploader;     // the registration that saved it last
    int64_t serverTimestamp = 0;
    std::map<std::string, int64_t> lastSequence;  // per registration
    std::size_t saveBytes = 0;
    bool rewarded = false;
    int links = 0;
  };
  // The account of a social id, made when there is room; null when there is none.
  Account* AccountOf(const std::string& socialId);

  std::map<std::string, Account> accounts_;
  std::size_t maxAccounts_ = 10000;
  std::size_t maxCloudBytes_ = 64u << 20;
  std::size_t cloudBytes_ = 0;
  int32_t rewardCoins_ = 500;
  nlohmann::json abTests_ = nlohmann::json::object();
  int staleSaves_ = 0;
};

}  // namespace Tillbrook::Game
