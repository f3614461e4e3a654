/*
 * Builds the JSON bodies of the two invite requests and reads the reply to the second. Each
 * request stamps its time when constructed, so writing the body again repeats the same clientTime.
 */
#include "events/viral/ViralRequests.h"

#include <nlohmann/json.hpp>

#include "core/TimeManager.h"
#include "services/summary/LMSummary.h"

namespace Tillbrook::Game {

FriendRegisterRequest::FriendRegisterRequest(std::string referralId)
    : clientTime_(TimeManager::Now()), referralId_(std::move(referralId)) {}

void FriendRegisterRequest::WriteBody(nlohmann::json& body) const {
  body["clientTime"] = clientTime_;
  body["referralId"] = referralId_;
}

GetViralDataRequest::GetViralDataRequest(std::string referralId)
    : clientTime_(TimeManager::Now()), referralId_(std::move(referralId)) {}

void GetViralDataRequest::WriteBody(nlohmann::json& body) const {
  body["clientTime"] = clientTime_;
  body["referralId"] = referralId_;
}

bool GetViralDataRequest::Parse(const std::string& text, ViralDataResponse& out) const {
  // With exceptions turned off, malformed text yields a discarded value, which the next line turns
  // into a plain failure.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  if (auto k = j.find("referralKey"); k != j.end() && !k->is_null()) {
    if (!k->is_string()) return false;
    out.referralKey = k->get<std::string>();
  }
  // A missing or null count keeps the caller's value, while 3.0, "3" or -1 rejects the reply. The
  // key may already be written by then, so out is meaningful only on true.
  if (auto f = j.find("friendsAmount"); f != j.end() && !f->is_null()) {
    if (!f->is_number_integer() || f->get<int64_t>() < 0 || f->get<int64_t>() > Corvanta::Core::Summary::LMSummary::kMaxFriends)
      return false;
    out.friendsAmount = f->get<int32_t>();
  }
  return true;
}

}  // namespace Tillbrook::Game
