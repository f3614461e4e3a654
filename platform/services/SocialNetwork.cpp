/*
 * Plays a social network from scripted data. Requests put their answers in one queue through
 * Later, and Poll counts them down and runs those due. Login, logout and the constructor keep the
 * session in step with the optional preference store, and Graph answers two exact query texts
 * while logged in.
 */
#include "platform/services/SocialNetwork.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/codec/Guid.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace Platform::Services {

namespace {
constexpr const char* kArea = "SocialNetwork";
constexpr const char* kUserKey = "SocialNetworkStandIn.User";
constexpr const char* kTokenKey = "SocialNetworkStandIn.Token";
constexpr const char* kProfileFields = "?fields(first_name,last_name)";
constexpr const char* kFriendsPath = "/me?fields=friends.limit(100).fields(first_name,id)";
}  // namespace

SocialNetworkStandIn::SocialNetworkStandIn(Platform::Prefs* keep) : keep_(keep) {
  if (keep_ && keep_->HasKey(kTokenKey)) {
    userId_ = keep_->GetString(kUserKey, userId_);
    token_ = keep_->GetString(kTokenKey);
    loggedIn_ = !token_.empty();
  }
}

void SocialNetworkStandIn::SetUser(std::string id, std::string firstName, std::string lastName) {
  userId_ = std::move(id);
  firstName_ = std::move(firstName);
  lastName_ = std::move(lastName);
}

bool SocialNetworkStandIn::Steer(const std::string& word) {
  if (word == "succeed")
    loginMode_ = LoginMode::Succeed;
  else if (word == "cancel")
    loginMode_ = LoginMode::Cancel;
  else if (word == "fail")
    loginMode_ = LoginMode::Fail;
  else if (word == "hang")
    loginMode_ = LoginMode::Hang;
  else if (word.rfind("delay=", 0) == 0) {
    int polls = 0;
    const char* b = word.data() + 6;
    const char* e = word.data() + word.size();
    auto [p, ec] = std::from_chars(b, e, polls);
    // The whole rest must be a number: "delay=3" passes, while "delay=3x" stops early and "delay="
    // has no digits, so both are refused. "delay=0" is accepted, and SetDelayPolls raises it to 1.
    if (ec != std::errc() || p != e) return false;
    SetDelayPolls(polls);
  } else if (word.rfind("user=", 0) == 0) {
    const std::string rest = word.substr(5);
    // For "user=7:Ann:Lee" the rest is "7:Ann:Lee", with a = 1 and b = 5: id "7", first name three
    // characters from 2, last name from 6. Without colons all of it is the id and both names
    // become empty; an empty id is refused.
    const size_t a = rest.find(':');
    const size_t b = a == std::string::npos ? a : rest.find(':', a + 1);
    if (a == 0 || rest.empty()) return false;
    SetUser(rest.substr(0, a), a == std::string::npos ? "" : rest.substr(a + 1, b == std::string::npos ? b : b - a - 1),
            b == std::string::npos ? "" : rest.substr(b + 1));
  } else {
    return false;
  }
  return true;
}

// The delay is taken at queueing, so a later SetDelayPolls leaves waiting answers alone.
void SocialNetworkStandIn::Later(std::function<void()> deliver) { due_.push_back({delayPolls_, std::move(deliver)}); }

void SocialNetworkStandIn::Poll() {
  // An answer queued while the due ones are delivered waits for a later poll.
  std::vector<std::function<void()>> now;
  for (auto it = due_.begin(); it != due_.end();) {
    // Counting down before the test makes a delay of 1 arrive at the next poll and 2 at the one
    // after.
    if (--it->polls <= 0) {
      now.push_back(std::move(it->deliver));
      it = due_.erase(it);
    } else {
      ++it;
    }
  }
  // Run only after the walk over the queue: a callback may call Later, and growing the deque
  // during the walk would invalidate its iterator.
  for (auto& f : now) f();
}

void SocialNetworkStandIn::Init(std::function<void()> completed) {
  Later([this, completed = std::move(completed)] {
    initialized_ = true;
    if (completed) completed();
  });
}

void SocialNetworkStandIn::LogInWithReadPermissions(const std::vector<std::string>&,
                                                    std::function<void(std::optional<AccessToken>)> result) {
  ++loginCalls_;
  // The mode is fixed at the call, so steering afterwards changes only later logins. A hanging
  // login is counted but queues nothing, so Pending does not show it.
  const LoginMode mode = loginMode_;
  if (mode == LoginMode::Hang) return;  // the network's screen never comes back
  Later([this, mode, result = std::move(result)] {
    if (mode != LoginMode::Succeed) {
      Platform::Log::Info(kArea, mode == LoginMode::Cancel ? "login cancelled" : "login failed");
      if (result) result(std::nullopt);
      return;
    }
    // State is updated and kept before the callback runs, so the callback can already read the
    // token or query the Graph.
    loggedIn_ = true;
    token_ = Platform::NewGuid();
    Keep();
    Platform::Log::Info(kArea, "logged in as " + userId_);
    if (result) result(AccessToken{userId_, token_});
  });
}

void SocialNetworkStandIn::LogOut() {
  loggedIn_ = false;
  token_.clear();
  Keep();
}

std::optional<AccessToken> SocialNetworkStandIn::CurrentAccessToken() const {
  if (!loggedIn_) return std::nullopt;
  return AccessToken{userId_, token_};
}

// Writes or deletes both keys together, so no token outlives its login in the store.
void SocialNetworkStandIn::Keep() {
  if (!keep_) return;
  if (loggedIn_) {
    keep_->SetString(kUserKey, userId_);
    keep_->SetString(kTokenKey, token_);
  } else {
    keep_->DeleteKey(kUserKey);
    keep_->DeleteKey(kTokenKey);
  }
}

void SocialNetworkStandIn::Graph(const std::string& path,
                                 std::function<void(const std::string&, const std::map<std::string, std::string>&)> answer) {
  // The reply is built from the state at the call: a logout or SetUser before delivery does not
  // alter it.
  nlohmann::json reply;
  if (!loggedIn_) {
    reply = nlohmann::json{{"error", {{"message", "An active access token must be used"}}}};
  } else if (path == userId_ + kProfileFields) {
    const std::string name = lastName_.empty() ? firstName_ : firstName_ + " " + lastName_;
    reply = {{"id", userId_}, {"first_name", firstName_}, {"last_name", lastName_}, {"name", name}};
  } else if (path == kFriendsPath) {
    // Starts as an explicit array so that an empty friends list reads [] and not null.
    nlohmann::json data = nlohmann::json::array();
    for (const auto& f : friends_) data.push_back({{"first_name", f.firstName}, {"id", f.id}});
    reply = {{"friends", {{"data", data}}}, {"id", userId_}};
  } else {
    reply = nlohmann::json{{"error", {{"message", "Unknown path components"}}}};
  }
  Later([reply = std::move(reply), answer = std::move(answer)] {
    std::map<std::string, std::string> members;
    // Strings are passed without JSON quotes, other values as JSON text: "id" gives 100001,
    // "friends" gives {"data":[...]}.
    for (auto it = reply.begin(); it != reply.end(); ++it)
      members[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    const std::string raw = reply.contains("error") ? std::string() : reply.dump();
    // An error reaches the caller only as an empty text and no members; its message is dropped
    // here.
    if (raw.empty()) members.clear();
    if (answer) answer(raw, members);
  });
}

}  // namespace Platform::Services
