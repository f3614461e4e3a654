#pragma once
// The server's word to one player, carried by the start-up summary: presents (coins and free
// helpers with a postcard) and support messages (a postcard, perhaps with a link or a feedback
// button). On the map each unread item shows as a postcard, one after the other; closing it accepts
// the item: a present is credited, the id is kept in the profile so it never shows again, and the
// server is told. Every accepted item the summary still lists is confirmed again each time the
// managers are made (every opening of the map) and on each fresh summary.
//
// A present is credited once per installation: its credit and its id are written to the profile in
// one save, so a process killed at any moment keeps both or neither. Its counts are checked when
// it is read: a count that is not a whole number from 0 to kMaxPresentCount refuses the whole
// present (it is never shown, credited or confirmed), and only counts above 0 are credited.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/EventRecords.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "server/ServerRequest.h"
#include "ui/framework/IStartViewPresenter.h"

namespace Corvanta::Core::Summary {
class BundlesSummaryManager;
}

namespace Tillbrook::Game {

class ActionManager;
class BackendServer;
class IBaseDialogMediator;
class UserProfileData;

class IAdminMessage {
 public:
  virtual ~IAdminMessage() = default;
  virtual std::string GetID() const = 0;
};

struct AdminRewardDataMessage {
  std::string title, text, regards, okButtonLabel;
  int32_t icon = 0;
};

struct AdminMessageDataMessage : AdminRewardDataMessage {
  bool showFeedbackButton = false;
  std::string feedbackButtonLabel;
  std::string url;
};

struct AdminRewardDataContent {
  // Reward-type name to count, in the order the server wrote them.
  std::vector<std::pair<std::string, int32_t>> currencies;
  std::vector<std::pair<std::string, int32_t>> entities;
  // The count under a name (0 when absent).
  static int32_t Count(const std::vector<std::pair<std::string, int32_t>>& list, const std::string& name);
};

struct AdminRewardData {
  std::string presentId;
  AdminRewardDataContent content;
  std::map<std::string, AdminRewardDataMessage> message;
};

struct AdminReward : IAdminMessage {
  std::string action = "Present";
  AdminRewardData data;
  std::string GetID() const override { return data.presentId; }
  // The summary's element read; none when it is not a whole present (logged).
  static std::optional<AdminReward> Read(const nlohmann::json& element);
};

struct AdminMessageData {
  std::string messageId;
  std::map<std::string, AdminMessageDataMessage> message;
};

struct AdminMessage : IAdminMessage {
  std::string action = "SupportMessage";
  AdminMessageData data;
  std::string GetID() const override { return data.messageId; }
  static std::optional<AdminMessage> Read(const nlohmann::json& element);
};

// More of one thing than a present ever carries.
inline constexpr int32_t kMaxPresentCount = 1'000'000;

// The confirmations: fire and forget; a reply counts only when it says "success".
class TakePresentRequest : public BaseSuccessRequest {
 public:
  explicit TakePresentRequest(std::string presentId);
  RequestType Type() const override { return RequestType::takePresent; }
  void WriteBody(nlohmann::json& body) const override;

 private:
  int64_t clientTime_;
  std::string presentId_;
};

class AcceptMessageRequest : public BaseSuccessRequest {
 public:
  explicit AcceptMessageRequest(std::string messageId);
  RequestType Type() const override { return RequestType::confirmMessage; }
  void WriteBody(nlohmann::json& body) const override;

 private:
  int64_t clientTime_;
  std::string messageId_;
};

// What the managers work with; any may answer none.
struct AdminMessageServices {
  // Held by handle: the summary module may go before the map does.
  Platform::Handle<Corvanta::Core::Summary::BundlesSummaryManager> summary;
  std::function<BackendServer*()> server;
  std::function<std::shared_ptr<UserProfileData>()> profile;
  std::function<ActionManager*()> actions;  // the main queue, where the postcards are shown
  // Opens an address the postcard's link names (after the address check).
  std::function<bool(const std::string&)> openUrl;
  // Sends a present's coins flying from a point of its postcard to the coin counter, whose view
  // refreshes when they land (the coins are booked when the postcard has gone).
  std::function<void(int32_t coins, Platform::Vector3 from)> flyCoins;
};

template <class TData>
class BaseAdminMessageManager {
 public:
  explicit BaseAdminMessageManager(AdminMessageServices services);
  virtual ~BaseAdminMessageManager() { Destroy(); }
  BaseAdminMessageManager(const BaseAdminMessageManager&) = delete;
  BaseAdminMessageManager& operator=(const BaseAdminMessageManager&) = delete;

  Platform::Event<> OnUpdated;

  // Reads the items and confirms the accepted ones again; then listens to fresh summaries.
  void Init();
  virtual void Destroy();
  virtual void Accept(const TData& message);
  virtual std::shared_ptr<IBaseDialogMediator> CreateDialogMediator(const TData&) { return nullptr; }
  virtual std::vector<TData> GetMessages() const { return {}; }
  virtual std::shared_ptr<IServerRequest> GetAcceptRequest(const TData&) const { return nullptr; }

  int32_t GetNumberOfAvailableMessages() const;
  std::optional<TData> GetNextMessage() const;
  const AdminMessageServices& services() const { return services_; }

 protected:
  void Load();
  void SendAccept(const TData& message) const;
  bool IsAccepted(const std::string& id) const;

  std::vector<TData> messages_;
  AdminMessageServices services_;

 private:
  Platform::HandlerId summaryHandler_ = 0;
};

class SupportIncomingMessageManager : public BaseAdminMessageManager<AdminMessage> {
 public:
  using BaseAdminMessageManager::BaseAdminMessageManager;
  std::vector<AdminMessage> GetMessages() const override;
  std::shared_ptr<IServerRequest> GetAcceptRequest(const AdminMessage& message) const override;
  std::shared_ptr<IBaseDialogMediator> CreateDialogMediator(const AdminMessage& message) override;
};

class AdminRewardManager : public BaseAdminMessageManager<AdminReward> {
 public:
  static constexpr const char* kSource = "AdminReward";
  // `credit` books the rewards of a present (the game's reward granter, coins unscaled).
  using Credit = std::function<void(const std::vector<RewardData>&)>;
  AdminRewardManager(AdminMessageServices services, Credit credit);

  std::vector<AdminReward> GetMessages() const override;
  std::shared_ptr<IServerRequest> GetAcceptRequest(const AdminReward& reward) const override;
  std::shared_ptr<IBaseDialogMediator> CreateDialogMediator(const AdminReward& reward) override;
  // Credit and id in one save; a present whose id is accepted already is only confirmed again.
  void Accept(const AdminReward& reward) override;
  // The rewards a present credits: coins, then freeLevels, freeExtraCards, freeWildCard, freeUndo,
  // each only above 0.
  static std::vector<RewardData> RewardsOf(const AdminReward& reward);

 private:
  Credit credit_;
};

template <class TData>
class AdminMessagePresenter : public IStartViewPresenter {
 public:
  explicit AdminMessagePresenter(std::shared_ptr<BaseAdminMessageManager<TData>> manager);
  ~AdminMessagePresenter() override { Destroy(); }
  void RequestToShow(std::function<void()> callback) override { callToShow_ = std::move(callback); }
  void WaitComplete(std::function<void(IStartViewPresenter*)> callback) override { callToComplete_ = std::move(callback); }
  void RemoveEventListeners() override {}
  void Show() override;
  void Complete() override;
  bool NeedsToShowView() override { return manager_ && manager_->GetNumberOfAvailableMessages() > 0; }
  bool WasShown() const override { return wasShown_; }
  void Destroy() override;
  std::string ClassName() const override;

 private:
  std::shared_ptr<BaseAdminMessageManager<TData>> manager_;
  std::optional<TData> currentReward_;
  std::shared_ptr<IBaseDialogMediator> mediator_;
  std::function<void()> callToShow_;
  std::function<void(IStartViewPresenter*)> callToComplete_;
  Platform::HandlerId updated_ = 0;
  bool wasShown_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

extern template class BaseAdminMessageManager<AdminReward>;
extern template class BaseAdminMessageManager<AdminMessage>;
extern template class AdminMessagePresenter<AdminReward>;
extern template class AdminMessagePresenter<AdminMessage>;

}  // namespace Tillbrook::Game
