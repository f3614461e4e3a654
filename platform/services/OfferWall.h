#pragma once
// The offer-wall service as the game calls it, and our stand-in for it. The service shows a wall of
// advertisers' offers and pays coins for the ones completed; the game asks it for the coins earned
// since its last question and gets them with the transaction id of the latest payment. Answers come
// on the main thread, asynchronously: the game pumps the service once a frame and each answer is
// delivered at a later pump than the call that asked for it.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Platform::OfferWall {

// One answer of the virtual-currency service. `deltaOfCoins` is the service's number as it comes:
// nothing about it is checked here.
struct CoinsResponse {
  double deltaOfCoins = 0;
  std::string latestTransactionId;
  std::string currencyId = "coin";
  std::string currencyName = "coin";
  bool isDefault = true;
};

class IOfferWallListener {
 public:
  virtual ~IOfferWallListener() = default;
  // The requested offer wall is loaded (true) or there is none to show (false).
  virtual void OnOfferWallAvailability(bool available) = 0;
  virtual void OnRequestError(const std::string& error) = 0;
  virtual void OnShowStarted() = 0;
  virtual void OnShowFinished() = 0;
  virtual void OnCoins(const CoinsResponse& response) = 0;
  virtual void OnCoinsError(const std::string& error) = 0;
};

class IOfferWallService {
 public:
  virtual ~IOfferWallService() = default;
  // The application id, the player's id and the security token (never logged).
  virtual void Init(const std::string& appId, const std::string& userId, const std::string& securityToken) = 0;
  virtual void SetListener(IOfferWallListener* listener) = 0;
  virtual void RequestOfferWall(const std::string& placementId) = 0;
  // Shows the loaded offer wall; an answer of "finished" follows when the player leaves it.
  virtual void ShowOfferWall() = 0;
  virtual void RequestVirtualCurrency(const std::string& currencyId) = 0;
  // Main thread, once a frame: delivers the answers that are due.
  virtual void Pump() = 0;
};

// What the stand-in does: the coins one completed offer pays, and whether a wall can be loaded.
struct OfferWallScript {
  bool noFill = false;
  double coinsPerOffer = 800;  // each show completes one offer worth this much
  int pumpsPerAnswer = 2;      // an answer comes this many pumps after its question
};

class LocalOfferWall final : public IOfferWallService {
 public:
  explicit LocalOfferWall(OfferWallScript script = {}) : script_(script) {}

  void Init(const std::string& appId, const std::string& userId, const std::string& securityToken) override;
  void SetListener(IOfferWallListener* listener) override { listener_ = listener; }
  void RequestOfferWall(const std::string& placementId) override;
  void ShowOfferWall() override;
  void RequestVirtualCurrency(const std::string& currencyId) override;
  void Pump() override;

  // Steering. A payment the next currency answer carries (any number, as a hostile service might
  // send it), under its transaction id.
  void AddPayment(double coins, std::string transactionId);
  // The next currency answer repeats the last one as it was (the same id, the same coins), as a
  // service does that sends a payment twice.
  void RepeatLastAnswer() { repeatLast_ = true; }
  void SetScript(const OfferWallScript& script) { script_ = script; }

  bool started() const { return started_; }
  const std::string& userId() const { return userId_; }
  // Every call made, names only (never the token).
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  void Later(std::function<void(IOfferWallListener&)> answer);

  struct Job {
    int pumpsLeft;
    std::function<void(IOfferWallListener&)> answer;
  };
  OfferWallScript script_;
  IOfferWallListener* listener_ = nullptr;
  std::deque<Job> jobs_;
  std::vector<std::string> calls_;
  std::vector<CoinsResponse> unpaid_;
  CoinsResponse last_;
  bool repeatLast_ = false;
  bool started_ = false;
  bool loaded_ = false;
  int offersDone_ = 0;
  std::string userId_;
};

}  // namespace Platform::OfferWall
