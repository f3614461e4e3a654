#pragma once
// The coin slots ("SlotsForGold"): a calendar event in which the player spins three reels for
// coins, free helpers, free spins, collection cards and a jackpot. A spin is paid with free spins
// first (one per bet unit) and the rest in coins (spinPrice per unit); only the units paid in coins
// count towards the jackpot, and only a bet of minBetToGetJackpot or more can win it.
//
// A spin (Spin) is decided and written at once, in one write of the profile: the payment, the
// counters, the jackpot's count, the reward and the pending reward, which is the reward as it will
// be paid (multiplied by the bet already, a jackpot as its coins). The reels and the presentation
// only show it; the grant (GrantPending) books it and clears the pending reward in one write. A
// process killed in between pays the pending reward at the next start, refresh or stop of the run.
//
// The jackpot manager lives from the run's first start, refresh or dialog until its stop.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "data/Knowledge.h"
#include "economy/ShowMarket.h"
#include "economy/rewards/BaseRewardManager.h"
#include "events/slotsforgold/JackpotManager.h"
#include "events/slotsforgold/SlotsForGoldConfig.h"
#include "events/slotsforgold/SlotsForGoldRewardManager.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class ActionManager;
class IBaseDialogMediator;
class SlotsForGoldProgressPresenter;
class SlotsForGoldUserData;
class UserProfileData;

// What the coin slots are made with (the composition root sets the game's; tests their own).
struct SlotsForGoldServices {
  std::function<std::shared_ptr<UserProfileData>()> profile;
  std::function<std::shared_ptr<const SlotsForGoldConfig>()> config;
  std::function<std::shared_ptr<const SlotsForGoldViewConfig>()> viewConfig;
  std::function<ActionManager*()> actions;
  std::optional<RewardServices> rewards;
  // The clock in Unix ms (none: the game's clock).
  std::function<int64_t()> now;
  // The generator of the spins' draws (none: the game's).
  std::function<Platform::RandomGenerator&()> random;
  // The free-spin buff: whether it is active, and its end.
  std::function<bool()> isFreeSpinBuffActive;
  std::function<void()> deactivateFreeSpinBuff;
  // Listens to the market's late payment successes (the product's in-game id) while the
  // subscription lives; none: no purchase is heard.
  std::function<Platform::Subscription(std::function<void(const std::string&)>)> latePayments;
  // Told of the manager once it is made (the buffs' view of the run binds to it).
  std::function<void(const std::shared_ptr<class SlotsForGoldManager>&)> made;
};

// How a spin is paid: free spins first, the rest of the bet's units in coins.
struct SpinPayment {
  bool canPay = false;
  int32_t withdrawCoins = 0;
  int32_t withdrawFreespins = 0;
};

struct SpinResult {
  bool started = false;
  SpinPayment payment;
  int32_t bet = 1;
  int32_t jackpot = 0;
  RewardData reward;  // as drawn (count before the bet), the jackpot marker for a jackpot
  std::optional<RewardData> pending;
};

class SlotsForGoldManager : public BaseCalendarEventManager, public IHasPushNotification {
 public:
  static constexpr const char* kName = "SlotsForGold";
  static constexpr int32_t kFreeSpinsAtStart = 5;
  static constexpr int32_t kSpinsForEndPush = 10;
  static constexpr int64_t kEndPushBeforeEndMs = 7'200'000;

  explicit SlotsForGoldManager(SlotsForGoldServices services);
  // Made through here, so that its dialogs can hold it weakly.
  static std::shared_ptr<SlotsForGoldManager> Make(SlotsForGoldServices services);
  ~SlotsForGoldManager() override;

  // --- the event base ---
  LiveOpsEventType EventType() const override { return LiveOpsEventType::SlotsForGold; }
  EventDurationType DurationType() const override { return EventDurationType::Short; }
  std::vector<std::string> EssentialBundles() const override { return {"slotsforgold"}; }
  BaseEventDataItem* EventRecord() const override;
  void InitParts() override;
  void InitEvent(const std::string& eventId) override;
  void RefreshEvent() override;
  void StopEvent() override;
  // The run's results: the coins spent and the rewards got.
  void LogEventStop() override;
  bool NeedToShowDialog() const override;
  bool HasEndingEventFlow() const override { return false; }
  bool NeedToShowStartingFlow() const override;
  bool NeedToShowProgressFlow() const override;
  bool NeedToShowEndingFlow() const override { return false; }
  static std::vector<Knowledge> AllFtueKnowledge();

  std::vector<Corvanta::Notifications::PushNotificationData> GetPushesForTimeInterval(int64_t eventStart,
                                                                                      int64_t eventEnd) override;

  // --- the slots ---
  Platform::Event<int32_t> OnChangedJackpot;
#ifdef TILLBROOK_DEV_TOOLS
  // The developer panel's auto-spin.
  bool IsRespin = false;
  bool AutoSpins() const { return IsRespin; }
#else
  bool AutoSpins() const { return false; }
#endif

  std::shared_ptr<const SlotsForGoldConfig> Config() const { return config_; }
  std::shared_ptr<const SlotsForGoldViewConfig> ViewConfig() const { return viewConfig_; }
  SlotsForGoldRewardManager* RewardManager() const { return rewards_.get(); }
  // Made when none exists yet (it then catches up on the time passed).
  JackpotManager* EnsureJackpotManager();
  JackpotManager* GetJackpotManager() const { return jackpot_.get(); }
  SlotsForGoldUserData* Record() const;
  std::shared_ptr<UserProfileData> ProfileRecord() const;
  Platform::RandomGenerator& Random() const;
  int64_t Clock() const;

  bool HasManyCoins() const;
  int32_t GetAvailableFreeSpin() const;
  // Adds the free spins of the purchased refill (bought spins are never lost to spins held).
  void RefillFreeSpins();
  void ForceTutorial();
  bool IsLearned(Knowledge k) const;
  // "tournamentLearning" for a step of the slots' first-use guide.
  void SendTutorialStep(const std::string& step) const;
  void Learn(Knowledge k);

  // The coin-slots progress presenter alive on the map (where the dialog returns after the market).
  void SetPresenter(std::weak_ptr<SlotsForGoldProgressPresenter> presenter) { activePresenter_ = std::move(presenter); }
  std::shared_ptr<SlotsForGoldProgressPresenter> ActivePresenter() const { return activePresenter_.lock(); }
  // The slot dialog's new mediator (the jackpot manager made first).
  std::shared_ptr<IBaseDialogMediator> GetMediator(bool isShowNewWinner = false);
  // Queues the slot dialog (kept alive here while it shows); a bought refill of free spins is
  // granted first.
  void ShowSlots(bool isShowNewWinner);
  // Keeps a dialog this manager queued alive while it shows (the last few).
  void Keep(std::shared_ptr<IBaseDialogMediator> mediator);
  bool IsFreeSpinBuffActive() const { return services_.isFreeSpinBuffActive && services_.isFreeSpinBuffActive(); }
  void DeactivateFreeSpinBuff() {
    if (services_.deactivateFreeSpinBuff) services_.deactivateFreeSpinBuff();
  }
  std::shared_ptr<SlotsForGoldManager> Self() const { return self_.lock(); }
  const SlotsForGoldServices& services() const { return services_; }
  // While the bought refill's dialog shows: what runs once it has gone (none: no such dialog), so
  // that one purchase never shows two of them.
  std::shared_ptr<std::vector<std::function<void()>>> refillDialogWaiters;
  Platform::Handle<Platform::SceneObject> refillDialog;
  // Queues the jackpot's dialog for the coins won; the slots open again after it.
  void ShowJackpotReward(int32_t coins);
  // Queues the market ("SHOW_MARKET").
  void QueueMarket(ShowMarket::Data data);

  // --- a spin ---
  static SpinPayment CanSpin(int32_t coins, int32_t freeSpins, int32_t bet, int32_t spinPrice);
  // coins + free spins × price cover the bet's price.
  bool IsEnoughForBet(int32_t betIndex) const;
  // From the saved bet down to the first affordable one (or the first); saved.
  int32_t DropBetDown();
  // The next affordable bet, or the first; saved. Answers the new index.
  int32_t NextBet();
  int32_t CurrentBet() const;
  // Pays and decides the spin (see the top of this file); nothing when it cannot be paid.
  SpinResult Spin();
  // Grants the pending reward with its animation (see SlotsForGoldRewardManager::ApplyReward);
  // counts it among the run's rewards unless it is a collection card.
  void GrantPending(const IRewardDropContainer* container, std::function<void()> callback);
  // A card that completes the collection: the collection's reward becomes the pending reward and
  // the count starts again, in one write. Answers the reward.
  RewardData CompleteCollection();

 private:
  void DropJackpotManager();

  SlotsForGoldServices services_;
  std::shared_ptr<const SlotsForGoldConfig> config_;
  std::shared_ptr<const SlotsForGoldViewConfig> viewConfig_;
  std::unique_ptr<SlotsForGoldRewardManager> rewards_;
  std::unique_ptr<JackpotManager> jackpot_;
  std::weak_ptr<SlotsForGoldProgressPresenter> activePresenter_;
  std::weak_ptr<SlotsForGoldManager> self_;
  // The dialogs this manager queued itself (a reopening, the jackpot's), the last few.
  std::vector<std::shared_ptr<IBaseDialogMediator>> shown_;
};

}  // namespace Tillbrook::Game
