#pragma once
// The social accounts' requests to the game server: the device link (its reply may carry the link
// reward, a cloud copy and cohorts), the cloud save, and the friends' progress. A reply counts
// only when the server says "success" where the reply has it, and every value of the link reply
// is checked before the game uses it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServerRequest.h"

namespace Tillbrook::Game {

struct LinkDeviceWithSocialNetworkResponse {
  bool success = false;
  int32_t rewardCoins = 0;                  // 0: no reward
  std::optional<nlohmann::json> cloudSave;  // the "saveData" of "cloudSave", when there is one
  std::optional<std::map<std::string, int32_t>> abTests;
};

class LinkDeviceWithSocialNetworkRequest : public BaseServerRequest<LinkDeviceWithSocialNetworkResponse> {
 public:
  // More coins than the server ever gives for a link: a larger number is refused.
  static constexpr int32_t kMaxRewardCoins = 1'000'000;
  explicit LinkDeviceWithSocialNetworkRequest(std::string socialId);
  RequestType Type() const override { return RequestType::linkDeviceToSocialNetwork; }
  void WriteBody(nlohmann::json& body) const override;

 protected:
  bool Parse(const std::string& text, LinkDeviceWithSocialNetworkResponse& out) const override;
  bool Validate(const LinkDeviceWithSocialNetworkResponse& r) const override { return r.success; }

 private:
  int64_t clientTime_;
  std::string socialId_;
};

struct SaveUserProgressRequestResponse {
  bool success = false;
};

class SaveUserProgressRequest : public BaseServerRequest<SaveUserProgressRequestResponse> {
 public:
  // `saveData` is the snapshot already in its wire form; `sequence` grows with every save of this
  // install, so that the server can refuse one older than a save it has kept.
  SaveUserProgressRequest(std::string socialId, nlohmann::ordered_json saveData, int64_t sequence);
  RequestType Type() const override { return RequestType::SaveUserProgress; }
  void WriteBody(nlohmann::json& body) const override;
  int64_t Sequence() const { return sequence_; }

 protected:
  bool Parse(const std::string& text, SaveUserProgressRequestResponse& out) const override;
  bool Validate(const SaveUserProgressRequestResponse& r) const override { return r.success; }

 private:
  int64_t clientTime_;
  std::string socialId_;
  nlohmann::ordered_json saveData_;
  int64_t sequence_;
};

struct FriendProgressData {
  std::string socialId;
  int32_t regularLevelProgress = 0;
  std::vector<int32_t> vipLevelProgress;
};
// The list as JSON text and back ("friendProgress" keeps it); entries that do not read are left out.
std::string FriendListText(const std::vector<FriendProgressData>& friends);
std::optional<std::vector<FriendProgressData>> ReadFriendList(const nlohmann::json& list);

struct FriendsDataResponse {
  std::vector<FriendProgressData> friends;
};

class GetFriendsRequest : public BaseServerRequest<FriendsDataResponse> {
 public:
  explicit GetFriendsRequest(std::vector<std::string> socialIds);
  RequestType Type() const override { return RequestType::GetFriendProgress; }
  void WriteBody(nlohmann::json& body) const override;

 protected:
  bool Parse(const std::string& text, FriendsDataResponse& out) const override;

 private:
  int64_t clientTime_;
  std::vector<std::string> socialIds_;
};

}  // namespace Tillbrook::Game
