#pragma once
// The two sides of an invite. The inviter takes its referral key from the start-up summary, shares
// a link made from it through the phone's share sheet, and collects one stage prize per friend the
// server counts under the key, strictly one at a time. The invitee takes the inviter's key from the
// install attribution, reaches the level goal, is registered with the server under the key (tried
// again at the next start, attribution, won level or map opening until the server accepts it) and
// collects the welcome reward.
//
// Only completed levels count toward the goal: a level left for the map is no step toward it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/rewards/BaseRewardManager.h"
#include "events/viral/ViralConfig.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Corvanta::Core::Summary {
class BundlesSummaryManager;
}
namespace Corvanta::Analytics {
class HACustomEvent;
}
namespace Platform::Share {
class IShareSheet;
}

namespace Tillbrook::Game {

class BackendServer;
class UserProfileData;
class ViralData;
class InviterManager;

// What the invite event works with; the composition root sets the game's once.
struct ViralServices {
  // Held by handle: the summary module may go before the event does.
  Platform::Handle<Corvanta::Core::Summary::BundlesSummaryManager> summary;
  std::function<BackendServer*()> server;
  std::function<std::shared_ptr<UserProfileData>()> profile;
  std::shared_ptr<Platform::Share::IShareSheet> share;
  // The attribution's announcement of conversion data, and the stored record ("CONVERSION_DATA";
  // empty while none came).
  std::shared_ptr<Platform::Event<const std::string&>> conversion;
  std::function<std::string()> storedConversion;
  std::function<std::shared_ptr<const ViralConfig>()> config;
  RewardServices rewards;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
};

// The stage prizes of the inviter.
class ViralRewardManager : public BaseRewardManager {
 public:
  ViralRewardManager(RewardServices services, std::shared_ptr<const ViralConfig> config, InviterManager& inviter);
  std::string RewardDialogName() const override { return {}; }
  std::string AnalyticsRewardFrom() const override { return "ViralReward"; }
  std::vector<RewardData> GetRewards() override { return rewards_; }
  // The prize of the stage that a count of collected friends opens.
  void SetRewardByProgress(int32_t current);

 protected:
  // One more friend collected, and "getViralGift".
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  std::shared_ptr<const ViralConfig> config_;
  InviterManager& inviter_;
  std::vector<RewardData> rewards_;
};

class WelcomeFriendRewardManager : public BaseRewardManager {
 public:
  WelcomeFriendRewardManager(RewardServices services, std::shared_ptr<const ViralConfig> config)
      : BaseRewardManager(std::move(services)), config_(std::move(config)) {}
  std::string RewardDialogName() const override { return {}; }
  std::string AnalyticsRewardFrom() const override { return "WelcomeFriendReward"; }
  std::vector<RewardData> GetRewards() override;

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) override {}

 private:
  std::shared_ptr<const ViralConfig> config_;
};

class InviterManager {
 public:
  InviterManager(ViralServices services, std::shared_ptr<const ViralConfig> config);
  ~InviterManager();
  InviterManager(const InviterManager&) = delete;
  InviterManager& operator=(const InviterManager&) = delete;

  void TrySaveViralId();
  int32_t GetCurrentFriendsAmount() const;
  int32_t GetPendingFiendsAmount() const;  // spelled so: the friends the server counts
  int32_t GetInvitationAmount() const;
  // The summary's invite address with the key in it; empty without either.
  std::string GetInviteLink() const;
  // Counts the invitation, then opens the share sheet with the invite text at the end of the frame.
  void Share();
  void AddFriends(int32_t friends);
  // The friends' count asked anew from the server (each screen change while the event runs).
  void OnSceneChanged();
  Platform::Routine RequestFriends();
  // Collects the prize of the next waiting stage; the chest type it was collected in, or none when
  // no friend waits or the stage has no prize.
  std::optional<int32_t> CollectNextStage(const IRewardDropContainer* container = nullptr);
  ViralRewardManager& RewardManager() { return *rewardManager_; }
  // The same granter, for a chest dialog that grants through it.
  std::shared_ptr<ViralRewardManager> SharedRewardManager() const { return rewardManager_; }

 private:
  Platform::Routine ShareRoutine();
  std::shared_ptr<ViralData> Record() const;
  void Save() const;

  ViralServices services_;
  std::shared_ptr<const ViralConfig> config_;
  std::shared_ptr<ViralRewardManager> rewardManager_;
  std::unique_ptr<Platform::RoutineHost> host_;
  Platform::HandlerId summaryHandler_ = 0;
  bool requesting_ = false;
};

class InviteeManager {
 public:
  InviteeManager(ViralServices services, std::shared_ptr<const ViralConfig> config);
  ~InviteeManager();
  InviteeManager(const InviteeManager&) = delete;
  InviteeManager& operator=(const InviteeManager&) = delete;

  void OnReceivedConversionData(const std::string& conversionData);
  void TryToRegister(int32_t completedLevels);
  // A round has ended: a won one counts toward the goal.
  void OnEndGame(bool victory);
  bool NeedToShowWelcomeFriendDialog() const;
  bool NeedToShowWelcomeRewardDialog() const;
  void OnWelcomeDialogShown();
  void OnWelcomeRewardClaimed();
  const InviteRequirements& GetRequirements() const { return config_->Requirements; }
  WelcomeFriendRewardManager& RewardManager() { return *rewardManager_; }
  bool Registering() const { return registering_; }
  int32_t CompletedLevels() const;

 private:
  Platform::Routine Register();
  std::shared_ptr<ViralData> Record() const;
  void Save() const;

  ViralServices services_;
  std::shared_ptr<const ViralConfig> config_;
  std::unique_ptr<WelcomeFriendRewardManager> rewardManager_;
  std::unique_ptr<Platform::RoutineHost> host_;
  Platform::HandlerId conversionHandler_ = 0;
  bool registering_ = false;
};

// The reminder of the invitee's welcome bonus: the key ("InviteBonus1" while more than one level
// is missing, "InviteBonus2" when one is) and its time, Unix ms, for a device whose local time is
// UTC + `utcOffsetSeconds`; none once the goal is reached or without hours.
struct WelcomeReminder {
  std::string key;
  int64_t timestamp = 0;
};
std::optional<WelcomeReminder> WelcomeBonusReminder(const ViralConfig& config, int32_t completedLevels, int64_t nowMs,
                                                    int64_t utcOffsetSeconds);

}  // namespace Tillbrook::Game
