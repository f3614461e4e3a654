#pragma once
// The stand-in server's word to players and their invites.
//
// Presents and support messages are placed by the test (or the developer) and listed in the
// summary's actions ("Present", "SupportMessage") of every player until that player confirms them
// (takePresent, confirmMessage). Every confirmation is counted per id, so a test sees a repeated
// one; a confirmation without an id is refused ({"success": false}).
//
// Invites: each registration gets its referral key, sent in the summary's "viralData" (unless the
// scripted summary has its own) with the
// number of friends registered under it. friendRegister names the inviter's key: a known key
// counts the requesting registration once (a repeat is accepted and not counted again); an
// unknown key, or the player's own, is refused. getViralData answers the requester's key and
// count. The test may refuse the next registrations (`RefuseFriendRegister`).
//
// What it keeps is bounded (SetLimit): past that many confirmed ids, a confirmation of a new id is
// answered and not counted; past that many friends under the keys, friendRegister is refused.
//
// Not thread-safe on its own: the server calls it under its lock.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tillbrook::Game {

class MessagesStandIn {
 public:
  // The kinds it answers: "takePresent", "confirmMessage", "friendRegister", "getViralData".
  static bool Handles(const std::string& path);
  nlohmann::json Reply(const std::string& path, const nlohmann::json& body, const std::string& registration);
  // Adds the waiting presents and messages and the player's invite data to a summary reply.
  void AddToSummary(nlohmann::json& summary, const std::string& registration);

  // `content` {"currencies": {...}, "entities": {...}}; `message` {"en": {...}, ...}.
  void PlacePresent(const std::string& presentId, nlohmann::json content, nlohmann::json message);
  // `message` {"en": {"title", "text", "url", "showFeedbackButton", ...}, ...}.
  void PlaceMessage(const std::string& messageId, nlohmann::json message);
  int Confirmations(const std::string& id) const;

  std::string ReferralKeyOf(const std::string& registration);
  int FriendsOf(const std::string& referralKey) const;
  void RefuseFriendRegister(int calls) { refuseFriendRegister_ = calls; }
  // A friend registered under the key by another device (the test's own).
  void AddFriend(const std::string& referralKey, const std::string& friendId) { friends_[referralKey].insert(friendId); }
  // Whether the summary hands every registered player a referral key (the invite event runs).
  void SetInviteEvent(bool on) { inviteEvent_ = on; }
  void SetLimit(std::size_t keptIds) { maxKept_ = keptIds; }

 private:
  bool inviteEvent_ = true;
  struct Item {
    std::string id;
    nlohmann::json element;
    std::set<std::string> confirmedBy;
  };
  std::vector<Item> presents_, messages_;
  std::map<std::string, int> confirmations_;
  std::map<std::string, std::string> keys_;               // registration -> its referral key
  std::map<std::string, std::set<std::string>> friends_;  // referral key -> registrations under it
  int refuseFriendRegister_ = 0;
  std::size_t maxKept_ = 10000;
  std::size_t friendEntries_ = 0;
};

}  // namespace Tillbrook::Game
