#pragma once
// The server's start-up summary: the player's test cohorts, the bundle list, the country code and
// the actions (forced-update data, a ban, presents, support messages, a cloud copy of progress).
//
// Reading checks every member's type and range: a member of the wrong type is dropped with a log
// line (the rest is used), a cohort group outside 0..kMaxCohortGroup and a friends count outside
// 0..kMaxFriends are refused. The cloud copy is held in memory only and never written to the cache.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Corvanta::Core::Summary {

struct SummaryActionData {
  std::string minVersion, currentVersion, storeUrl, supportUrl, inviteUrl, deleteAccountUrl;
  int64_t untilTimestamp = 0;
};

struct SummaryAction {
  std::string action;
  std::optional<SummaryActionData> data;
};

struct ViralData {
  std::string referralKey;
  int32_t friendsAmount = 0;
};

struct LMSummary {
  static constexpr int32_t kMaxCohortGroup = 1000;
  static constexpr int32_t kMaxFriends = 100000;

  std::string countryCode;
  std::optional<std::map<std::string, int32_t>> abTests;
  nlohmann::json assetBundles = nlohmann::json::array();
  std::vector<SummaryAction> actions;
  ViralData viralData;
  nlohmann::json rewards = nlohmann::json::array();   // server presents, as sent
  nlohmann::json messages = nlohmann::json::array();  // support messages, as sent
  nlohmann::json userProgress;                        // the cloud copy; never cached

  const SummaryAction* ClientVersion() const { return First("ClientVersions"); }
  const SummaryAction* Ban() const { return First("Ban"); }
  const SummaryAction* First(const std::string& name) const;

  // False when the text is not a JSON object (the summary is then unreadable).
  static bool FromJson(const std::string& text, LMSummary& out);
  static LMSummary FromJsonValue(const nlohmann::json& j);
  // The cache's form: every member but the cloud copy.
  nlohmann::json ToCacheJson() const;
};

// The cohorts the game reads.
constexpr const char* NEW_CHAIN_GENERATOR = "new_chain_generator";
constexpr const char* DEFICIT = "deficit";
constexpr const char* DEFICIT_RELAUNCH = "deficit_relaunch";
constexpr const char* FREE_PAUSE_GAMES = "free_pause_games";
constexpr const char* TIME_SCALE_TESTING = "time_scale_testing";
constexpr const char* LEADERBOARDS_FORMULA = "leaderboards_formula";
constexpr const char* LEADERBOARDS_FORMULA_2 = "leaderboards_formula_2";
constexpr const char* MORE_TRUTHFUL_BALANCE = "more_truthful_balance";

// An address the game may open from the server's data: https, or a store page.
bool IsOpenableAddress(const std::string& url);

}  // namespace Corvanta::Core::Summary
