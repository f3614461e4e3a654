#include "server/standin/AccountsStandIn.h"

namespace Tillbrook::Game {

bool AccountsStandIn::Handles(const std::string& path) {
  return path == "linkDeviceToSocialNetwork" || path == "SaveUserProgress" || path == "GetFriendProgress";
}

namespace {
std::string AccountsStandInText(const nlohmann::json& body, const char* key) {
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

nlohmann::json AccountsStandIn::Reply(const std::string& path, const nlohmann::json& body, const std::string& registration,
                                      int64_t nowMs) {
  if (path == "linkDeviceToSocialNetwork") {
    const std::string socialId = AccountsStandInText(body, "socialId");
    Account* account = socialId.empty() ? nullptr : AccountOf(socialId);
    if (!account) return {{"success", false}};
    Account& a = *account;
    ++a.links;
    nlohmann::json reply = {{"success", true}};
    if (!a.rewarded) {
      a.rewarded = true;
      reply["reward"] = {{"currencies", {{"coins", rewardCoins_}, {"VIPPoints", 0}}}};
    }
    if (!a.saveData.is_null() && a.uploader != registration)
      reply["cloudSave"] = {
          {"userId", a.saveData.value("UserId", "")}, {"serverTimestamp", a.serverTimestamp}, {"saveData", a.saveData}};
    if (!abTests_.empty()) reply["abTests"] = abTests_;
    return reply;
  }
  if (path == "SaveUserProgress") {
    const std::string socialId = AccountsStandInText(body, "socialId");
    const auto save = body.find("saveData");
    const auto sequence = body.find("sequence");
    if (socialId.empty() || save == body.end() || !save->is_object() || !save->contains("Profile") || sequence == body.end() ||
        !sequence->is_number_integer())
      return {{"success", false}};
    Account* account = AccountOf(socialId);
    if (!account) return {{"success", false}};
    Account& a = *account;
    const int64_t seq = sequence->get<int64_t>();
    auto last = a.lastSequence.find(registration);
    if (last != a.lastSequence.end() && seq <= last->second) {
      ++staleSaves_;
      return {{"success", false}};
    }
    const std::size_t bytes = save->dump().size();
    if ((last == a.lastSequence.end() && a.lastSequence.size() >= kMaxRegistrations) ||
        cloudBytes_ - a.saveBytes + bytes > maxCloudBytes_)
      return {{"success", false}};
    a.lastSequence[registration] = seq;
    cloudBytes_ = cloudBytes_ - a.saveBytes + bytes;
    a.saveBytes = bytes;
    a.saveData = *save;
    a.uploader = registration;
    a.serverTimestamp = nowMs;
    return {{"success", true}};
  }
  // GetFriendProgress: the level progress of every asked id that has a cloud copy.
  nlohmann::json friends = nlohmann::json::array();
  const auto ids = body.find("socialIds");
  if (ids != body.end() && ids->is_array()) {
    for (const auto& id : *ids) {
      if (!id.is_string()) continue;
      const auto it = accounts_.find(id.get<std::string>());
      if (it == accounts_.end() || it->second.saveData.is_null()) continue;
      const auto& profile = it->second.saveData["Profile"];
      friends.push_back({{"socialId", it->first},
                         {"regularLevelProgress", profile.is_object() ? profile.value("completeLevelsAmount", 0) : 0},
                         {"vipLevelProgress", nlohmann::json::array()}});
    }
  }
  return {{"friends", friends}};
}

void AccountsStandIn::AddCloudSave(nlohmann::json& summary, const std::string& socialId, const std::string& registration) const {
  if (socialId.empty()) return;
  const auto it = accounts_.find(socialId);
  if (it == accounts_.end() || it->second.saveData.is_null() || it->second.uploader == registration) return;
  const Account& a = it->second;
  if (!summary.contains("actions") || !summary["actions"].is_array()) summary["actions"] = nlohmann::json::array();
  summary["actions"].push_back(
      {{"action", "CloudSave"},
       {"data", {{"userId", a.saveData.value("UserId", "")}, {"serverTimestamp", a.serverTimestamp}, {"saveData", a.saveData}}}});
}

AccountsStandIn::Account* AccountsStandIn::AccountOf(const std::string& socialId) {
  if (const auto it = accounts_.find(socialId); it != accounts_.end()) return &it->second;
  if (accounts_.size() >= maxAccounts_) return nullptr;
  return &accounts_[socialId];
}

nlohmann::json AccountsStandIn::CloudSave(const std::string& socialId) const {
  const auto it = accounts_.find(socialId);
  return it == accounts_.end() ? nlohmann::json() : it->second.saveData;
}

int AccountsStandIn::Links(const std::string& socialId) const {
  const auto it = accounts_.find(socialId);
  return it == accounts_.end() ? 0 : it->second.links;
}

}  // namespace Tillbrook::Game
