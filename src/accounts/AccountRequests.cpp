/*
 * Builds the JSON bodies of three server requests and turns the reply texts into typed results.
 * Each constructor stamps the time once, so writing a body again gives the same clientTime. On the
 * way back, Parse passes the text through Object, checks the fields it reads and returns false at
 * the first one that does not fit; in the link and save requests "success" is only copied there,
 * and Validate judges it. Friend lists are read more leniently, entry by entry.
 */
#include "accounts/AccountRequests.h"

#include <limits>

#include "core/TimeManager.h"

namespace Tillbrook::Game {
namespace {

// A cohort's name as the summary keeps it, and its group: a short name and a small group number.
constexpr size_t kMaxCohortName = 64;
constexpr int64_t kMaxCohortGroup = 1000;

// The parser is told not to throw: malformed text comes back as a discarded value and ends as
// nullopt, as does valid JSON of another kind, such as "[1]" or "3".
std::optional<nlohmann::json> Object(const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

// On failure `out` keeps its value, so a caller's default survives. The number is read at 64 bits
// and tested before it is narrowed: 2147483648 is refused rather than wrapped to a negative
// number, and 3.0 is refused because it parses as a float.
bool Int32(const nlohmann::json& j, int32_t& out) {
  if (!j.is_number_integer()) return false;
  const int64_t v = j.get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

LinkDeviceWithSocialNetworkRequest::LinkDeviceWithSocialNetworkRequest(std::string socialId)
    : clientTime_(TimeManager::Now()), socialId_(std::move(socialId)) {}

void LinkDeviceWithSocialNetworkRequest::WriteBody(nlohmann::json& body) const {
  body["clientTime"] = clientTime_;
  body["socialId"] = socialId_;
}

bool LinkDeviceWithSocialNetworkRequest::Parse(const std::string& text, LinkDeviceWithSocialNetworkResponse& out) const {
  // An optional part that is missing or null keeps its default, while one of the wrong type
  // refuses the whole reply. `out` is filled along the way, so after a false return it can be
  // partly set and must not be used.
  auto j = Object(text);
  if (!j) return false;
  const auto success = j->find("success");
  if (success == j->end() || !success->is_boolean()) return false;
  out.success = success->get<bool>();
  // The reward: coins between 1 and the bound; "VIPPoints" is not used.
  if (const auto reward = j->find("reward"); reward != j->end() && !reward->is_null()) {
    if (!reward->is_object()) return false;
    if (const auto currencies = reward->find("currencies"); currencies != reward->end() && !currencies->is_null()) {
      if (!currencies->is_object()) return false;
      if (const auto coins = currencies->find("coins"); coins != currencies->end() && !coins->is_null()) {
        int32_t n = 0;
        // 0 passes too and means the same as no reward.
        if (!Int32(*coins, n) || n < 0 || n > kMaxRewardCoins) return false;
        out.rewardCoins = n;
      }
    }
  }
  if (const auto cloud = j->find("cloudSave"); cloud != j->end() && !cloud->is_null()) {
    if (!cloud->is_object()) return false;
    // Nothing inside is checked here; CloudProgress::FromJson is the check of a snapshot's shape.
    if (const auto save = cloud->find("saveData"); save != cloud->end() && !save->is_null()) out.cloudSave = *save;
  }
  if (const auto ab = j->find("abTests"); ab != j->end() && !ab->is_null()) {
    if (!ab->is_object()) return false;
    // Collected in a local map, so `out.abTests` is set only once every entry has passed: a group
    // of 1001 or a name of 65 bytes refuses the reply.
    std::map<std::string, int32_t> tests;
    for (const auto& [name, value] : ab->items()) {
      int32_t group = 0;
      if (name.empty() || name.size() > kMaxCohortName || !Int32(value, group) || group < 0 || group > kMaxCohortGroup)
        return false;
      tests[name] = group;
    }
    out.abTests = std::move(tests);
  }
  return true;
}

SaveUserProgressRequest::SaveUserProgressRequest(std::string socialId, nlohmann::ordered_json saveData, int64_t sequence)
    : clientTime_(TimeManager::Now()), socialId_(std::move(socialId)), saveData_(std::move(saveData)), sequence_(sequence) {}

void SaveUserProgressRequest::WriteBody(nlohmann::json& body) const {
  body["clientTime"] = clientTime_;
  body["socialId"] = socialId_;
  // The snapshot is held in the ordered JSON type and the body in the sorted one, so it crosses
  // over as text; its keys end up sorted in the body.
  body["saveData"] = nlohmann::json::parse(saveData_.dump());
  body["sequence"] = sequence_;
}

bool SaveUserProgressRequest::Parse(const std::string& text, SaveUserProgressRequestResponse& out) const {
  auto j = Object(text);
  if (!j) return false;
  const auto success = j->find("success");
  if (success == j->end() || !success->is_boolean()) return false;
  out.success = success->get<bool>();
  return true;
}

// Writes the keys that ReadFriendList looks up, so a key must change in both. No friends give
// "[]", which reads back as an empty list, not as nullopt.
std::string FriendListText(const std::vector<FriendProgressData>& friends) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& f : friends)
    list.push_back(
        {{"socialId", f.socialId}, {"regularLevelProgress", f.regularLevelProgress}, {"vipLevelProgress", f.vipLevelProgress}});
  return list.dump();
}

std::optional<std::vector<FriendProgressData>> ReadFriendList(const nlohmann::json& list) {
  if (!list.is_array()) return std::nullopt;
  std::vector<FriendProgressData> out;
  for (const auto& e : list) {
    if (!e.is_object()) continue;
    FriendProgressData f;
    const auto id = e.find("socialId");
    if (id == e.end() || !id->is_string()) continue;
    f.socialId = id->get<std::string>();
    // A missing progress stays 0, but one that is present and not a 32-bit integer drops the
    // friend.
    if (const auto p = e.find("regularLevelProgress"); p != e.end() && !Int32(*p, f.regularLevelProgress)) continue;
    // Here a bad element costs only itself: [3, "x", 5] reads as 3 and 5.
    if (const auto v = e.find("vipLevelProgress"); v != e.end() && v->is_array())
      for (const auto& n : *v) {
        int32_t x = 0;
        if (Int32(n, x)) f.vipLevelProgress.push_back(x);
      }
    out.push_back(std::move(f));
  }
  return out;
}

GetFriendsRequest::GetFriendsRequest(std::vector<std::string> socialIds)
    : clientTime_(TimeManager::Now()), socialIds_(std::move(socialIds)) {}

void GetFriendsRequest::WriteBody(nlohmann::json& body) const {
  body["clientTime"] = clientTime_;
  body["socialIds"] = socialIds_;
}

bool GetFriendsRequest::Parse(const std::string& text, FriendsDataResponse& out) const {
  auto j = Object(text);
  if (!j) return false;
  const auto friends = j->find("friends");
  if (friends == j->end()) return false;
  auto list = ReadFriendList(*friends);
  if (!list) return false;
  out.friends = std::move(*list);
  return true;
}

}  // namespace Tillbrook::Game
