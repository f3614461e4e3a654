/*
 * Answers the four message and invite calls from maps held in memory, and adds what a player still
 * has to see to a summary. PlacePresent and PlaceMessage fill the lists, Reply marks items as
 * confirmed per registration, and AddToSummary skips those marks. Both Reply and AddToSummary get
 * keys through ReferralKeyOf, which creates a key the first time it is asked, so a key becomes
 * valid for friendRegister once its owner has been given it.
 */
#include "server/standin/MessagesStandIn.h"

#include "platform/codec/Guid.h"

namespace Tillbrook::Game {
namespace {

// A missing field and one that is not a string both give the empty text, so Reply needs a single
// test to refuse a malformed body.
std::string TextOf(const nlohmann::json& body, const char* name) {
  auto it = body.find(name);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool MessagesStandIn::Handles(const std::string& path) {
  return path == "takePresent" || path == "confirmMessage" || path == "friendRegister" || path == "getViralData";
}

nlohmann::json MessagesStandIn::Reply(const std::string& path, const nlohmann::json& body, const std::string& registration) {
  if (path == "takePresent" || path == "confirmMessage") {
    const bool present = path == "takePresent";
    const std::string id = TextOf(body, present ? "presentId" : "messageId");
    if (id.empty()) return {{"success", false}};
    // An id already counted goes on counting when the map is full; only a new id is left out. With
    // a limit of 1 and "a" counted, "b" still succeeds and leaves that player's summary, but
    // Confirmations("b") stays 0.
    if (auto count = confirmations_.find(id); count != confirmations_.end()) {
      ++count->second;
    } else if (confirmations_.size() < maxKept_) {
      confirmations_.emplace(id, 1);
    }
    for (auto& item : present ? presents_ : messages_)
      if (item.id == id) item.confirmedBy.insert(registration);
    return {{"success", true}};
  }
  if (path == "friendRegister") {
    const std::string key = TextOf(body, "referralId");
    // A forced refusal comes before the key is looked at, so a call with an unknown key uses one
    // up too.
    if (refuseFriendRegister_ > 0) {
      --refuseFriendRegister_;
      return {{"success", false}};
    }
    bool known = false;
    // keys_ is ordered by registration, so finding a key's owner means walking all of it. Skipping
    // the requester's own entry is what refuses a player's own key.
    for (const auto& [owner, k] : keys_)
      if (k == key && owner != registration) known = true;
    if (!known || registration.empty()) return {{"success", false}};
    auto& under = friends_[key];
    // The repeat is recognised before the limit is tested, so a friend already counted is still
    // accepted when the limit has been reached.
    if (!under.contains(registration)) {
      if (friendEntries_ >= maxKept_) return {{"success", false}};
      under.insert(registration);
      ++friendEntries_;
    }
    return {{"success", true}};
  }
  // getViralData: the requester's own key and count.
  const std::string key = ReferralKeyOf(registration);
  return {{"referralKey", key}, {"friendsAmount", FriendsOf(key)}};
}

void MessagesStandIn::AddToSummary(nlohmann::json& summary, const std::string& registration) {
  // Actions already in a scripted summary are kept and the waiting items follow them; a value that
  // is not an array is replaced, as push_back needs one.
  if (!summary.contains("actions") || !summary["actions"].is_array()) summary["actions"] = nlohmann::json::array();
  for (const auto& item : presents_)
    if (!item.confirmedBy.contains(registration)) summary["actions"].push_back(item.element);
  for (const auto& item : messages_)
    if (!item.confirmedBy.contains(registration)) summary["actions"].push_back(item.element);
  if (inviteEvent_ && !registration.empty() && !summary.contains("viralData")) {
    const std::string key = ReferralKeyOf(registration);
    summary["viralData"] = {{"referralKey", key}, {"friendsAmount", FriendsOf(key)}};
  }
}

void MessagesStandIn::PlacePresent(const std::string& presentId, nlohmann::json content, nlohmann::json message) {
  // The JSON library reads a braced list of pairs that each start with a string as an object,
  // which gives the element its "action" and "data" fields.
  presents_.push_back({presentId,
                       {{"action", "Present"},
                        {"data", {{"presentId", presentId}, {"content", std::move(content)}, {"message", std::move(message)}}}},
                       {}});
}

void MessagesStandIn::PlaceMessage(const std::string& messageId, nlohmann::json message) {
  messages_.push_back(
      {messageId, {{"action", "SupportMessage"}, {"data", {{"messageId", messageId}, {"message", std::move(message)}}}}, {}});
}

int MessagesStandIn::Confirmations(const std::string& id) const {
  auto it = confirmations_.find(id);
  return it == confirmations_.end() ? 0 : it->second;
}

std::string MessagesStandIn::ReferralKeyOf(const std::string& registration) {
  if (registration.empty()) return {};
  // The reference points into the map, so the new key is stored as it is made and later calls
  // return the same one.
  auto& key = keys_[registration];
  if (key.empty()) key = "ref-" + Platform::NewGuid().substr(0, 8);
  return key;
}

int MessagesStandIn::FriendsOf(const std::string& referralKey) const {
  auto it = friends_.find(referralKey);
  return it == friends_.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace Tillbrook::Game
