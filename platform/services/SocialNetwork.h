#pragma once
// The social network's SDK as the game uses it: initialization, login with read permissions,
// logout, the current access token, and Graph queries (a path, GET, an answer as raw text and as a
// dictionary). Answers come later, on the main thread, from Poll(), as the real SDK delivers its
// callbacks into the frame loop; none is ever delivered inside the call that asked for it.
//
// SocialNetworkStandIn is ours: a local network with one scripted user and a friends list. It
// answers the profile query ("<id>?fields(first_name,last_name)") and the friends query
// ("/me?fields=friends.limit(100).fields(first_name,id)") from its data, and its pictures live at
// a picture host the caller names (the stand-in game server in tests and developer runs). It can be
// steered: logins that succeed, are cancelled in the network's own screen, fail, arrive late, or
// never arrive. The login survives restarts when the stand-in is given a place to keep it, as the
// real SDK keeps its session on the device.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Prefs;
}

namespace Platform::Services {

struct AccessToken {
  std::string userId;
  std::string tokenString;  // a secret: never logged
};

class ISocialNetwork {
 public:
  virtual ~ISocialNetwork() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> completed) = 0;
  virtual bool IsLoggedIn() const = 0;
  // The result holds a token, or none when the player cancelled or the login failed.
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(std::optional<AccessToken>)> result) = 0;
  virtual void LogOut() = 0;
  // Empty while logged out.
  virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
  // A GET of the Graph: the raw JSON text and its top-level members as texts (an empty raw text
  // and no members on an error).
  virtual void Graph(const std::string& path,
                     std::function<void(const std::string& raw, const std::map<std::string, std::string>& result)> answer) = 0;
  // The address of the Graph host ("https://graph.example/" form, with its last "/").
  virtual std::string GraphHost() const = 0;
  // Delivers the answers that are due; the game calls it once a frame.
  virtual void Poll() = 0;
};

class SocialNetworkStandIn final : public ISocialNetwork {
 public:
  struct Friend {
    std::string id;
    std::string firstName;
  };
  // How the next logins end.
  enum class LoginMode { Succeed, Cancel, Fail, Hang };

  // `keep`: where the login is kept across runs (none: the run only).
  explicit SocialNetworkStandIn(Platform::Prefs* keep = nullptr);

  // The scripted user and friends.
  void SetUser(std::string id, std::string firstName, std::string lastName);
  void SetFriends(std::vector<Friend> friends) { friends_ = std::move(friends); }
  void SetLoginMode(LoginMode mode) { loginMode_ = mode; }
  // Answers arrive after this many polls (1: the next frame).
  void SetDelayPolls(int polls) { delayPolls_ = polls < 1 ? 1 : polls; }
  // Where the profile pictures are served (the picture path is appended).
  void SetPictureHost(std::string host) { pictureHost_ = std::move(host); }
  // Steering from text, for developer runs: "succeed", "cancel", "fail", "hang", "delay=N",
  // "user=ID:First:Last". False for a word it does not know.
  bool Steer(const std::string& word);

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> completed) override;
  bool IsLoggedIn() const override { return loggedIn_; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(std::optional<AccessToken>)> result) override;
  void LogOut() override;
  std::optional<AccessToken> CurrentAccessToken() const override;
  void Graph(const std::string& path,
             std::function<void(const std::string&, const std::map<std::string, std::string>&)> answer) override;
  std::string GraphHost() const override { return pictureHost_; }
  void Poll() override;

  int LoginCalls() const { return loginCalls_; }
  // Answers not yet delivered.
  size_t Pending() const { return due_.size(); }

 private:
  void Later(std::function<void()> deliver);
  void Keep();

  Platform::Prefs* keep_;
  std::string userId_ = "100001";
  std::string firstName_ = "Robin";
  std::string lastName_ = "Ashdown";
  std::vector<Friend> friends_;
  LoginMode loginMode_ = LoginMode::Succeed;
  int delayPolls_ = 1;
  std::string pictureHost_;
  bool initialized_ = false;
  bool loggedIn_ = false;
  std::string token_;
  int loginCalls_ = 0;
  struct Due {
    int polls;
    std::function<void()> deliver;
  };
  std::deque<Due> due_;
};

}  // namespace Platform::Services
