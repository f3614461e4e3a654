#pragma once
// The invite requests to the game server. The invitee's registration under the inviter's key
// counts only when the server says "success": a refusal leaves the registration to be tried again.
// The friends' count is range-checked before anything is paid by it.
#include <cstdint>
#include <string>

#include "server/ServerRequest.h"

namespace Tillbrook::Game {

class FriendRegisterRequest : public BaseSuccessRequest {
 public:
  explicit FriendRegisterRequest(std::string referralId);
  RequestType Type() const override { return RequestType::friendRegister; }
  void WriteBody(nlohmann::json& body) const override;

 private:
  int64_t clientTime_;
  std::string referralId_;
};

struct ViralDataResponse {
  std::string referralKey;
  int32_t friendsAmount = 0;
};

class GetViralDataRequest : public BaseServerRequest<ViralDataResponse> {
 public:
  explicit GetViralDataRequest(std::string referralId);
  RequestType Type() const override { return RequestType::getViralData; }
  void WriteBody(nlohmann::json& body) const override;

 protected:
  // A count that is not a whole number from 0 to the summary's largest is no reply of this kind.
  bool Parse(const std::string& text, ViralDataResponse& out) const override;

 private:
  int64_t clientTime_;
  std::string referralId_;
};

}  // namespace Tillbrook::Game
