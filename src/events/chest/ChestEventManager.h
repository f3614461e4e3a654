#pragma once
// The chest beside the play button. A harvest collected on the map may bring a chest with a
// countdown; while it is out every level hides a key on one plain field card, and playing that card
// (or a firework taking it) wins the key. A won level keeps its key, a lost or left one loses it; a
// won key is in the stored profile with the win. At the map's next count of keys (when it shows no
// just-finished round: at start-up, back from the garden or a board), enough keys fix the chest's
// reward and open the pick-a-card dialog; the reward is fixed before the tap, and a pick survives a
// restart. A chest whose countdown runs out before its keys are in goes away. New chests are kept
// switched off (IsAvailable stays false), so only a chest already under way runs to its end.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "data/ProfileSubRecords.h"
#include "economy/rewards/BaseRewardManager.h"
#include "events/chest/ChestEventConfig.h"
#include "game/table/BaseCard.h"
#include "liveops/LiveOpsInterfaces.h"
#include "platform/engine/Event.h"
#include "platform/engine/Random.h"
#include "round/start/ISkippableLevelMechanics.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class ChestEventManager;
class ChestKeyCounter;
class UserProfileData;

namespace ChestEventTypes {
inline constexpr const char* SHOW_CHEST_APPEAR_ANIMATION = "SHOW_CHEST_APPEAR_ANIMATION";
inline constexpr const char* SHOW_EXPIRED_CHEST_ANIMATION = "SHOW_EXPIRED_CHEST_ANIMATION";
inline constexpr const char* SHOW_COUNTING_KEYS = "SHOW_COUNTING_KEYS";
inline constexpr const char* FLYING_KEY = "FLYING_KEY";
}  // namespace ChestEventTypes

// What the chest needs of the game beyond the live-ops module (the composition root provides it).
struct ChestEventServices {
  std::function<std::shared_ptr<const ChestEventConfig>()> config;
  // Whether the daily gift's puzzle is due (a chest never comes over it).
  std::function<bool()> dailyPuzzleDue;
  // The index of the play session since the install.
  std::function<int64_t()> sessionIndex;
};

// Which reward a chest gives: the tutorial rewards of the first chests in order, then the size
// guarantees of the claim cycle, then a draw weighted by the rewards' weights.
class ChestEventRewardManager : public BaseRewardManager {
 public:
  struct Source {
    std::function<const ChestEventConfig*()> config;
    std::function<ChestEventData*()> record;
    // The draws' source (none: the game's global generator).
    Platform::RandomGenerator* random = nullptr;
  };
  ChestEventRewardManager(RewardServices services, Source source, std::function<void(const std::vector<RewardData>&)> applied);
  std::string RewardDialogName() const override { return "ChestEventRewardDialog"; }
  std::string AnalyticsRewardFrom() const override { return "ChestForPlayedLevel"; }
  // The reward of the current chest, worked out once and kept until it is granted.
  std::vector<RewardData> GetRewards() override;
  // The chest's reward as a configured reward (none without one).
  std::optional<ChestRewardData> DrawReward();
  // One guarantee: when the cycle's counter is at `threshold`, the history holds at least that many
  // claims and none of the last `counter` is of `size`, a reward of that size drawn uniformly.
  std::optional<ChestRewardData> GetRarelyReward(int32_t counter, int32_t threshold, ChestRewardSize size,
                                                 const std::vector<ChestRewardData>& claimedRewards);
  // A weighted draw: a whole number from 1 to the weights' sum; the first reward whose running sum
  // reaches it. None for an empty list or weights that sum to nothing.
  static std::optional<ChestRewardData> PickByWeight(const std::vector<ChestRewardData>& rewards,
                                                     Platform::RandomGenerator& random);

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  Platform::RandomGenerator& Random() const;
  Source source_;
  std::function<void(const std::vector<RewardData>&)> applied_;
  std::optional<ChestRewardData> _rewards;
};

// The chest's part in one level: the key on a plain card, and the key won when that card leaves.
class ChestEventGameItemsManager : public LiveOpsGameManager {
 public:
  explicit ChestEventGameItemsManager(std::weak_ptr<ChestEventManager> manager) : manager_(std::move(manager)) {}
  void Init(const LiveOpsRoundContext& context) override;
  bool IsAvailable() const override;
  void Destroy() override;
  // Hides the key on a card drawn among the field's plain cards with no coins and no event item.
  void PrepareCards();
  void OnGameWin(int32_t collectedItems) override;
  void OnGameLose() override;
  int32_t CollectedItems() const override { return collected_; }
  // The card that hides the key (none once it is won, or when no card suits).
  std::shared_ptr<BaseCard> TargetCard() const { return _targetCard; }
  // The round's key counter (none in a round without views).
  ChestKeyCounter* KeyCounter() const;
  // Raised when the key is won, with the card's world position.
  Platform::Event<Platform::Vector3> onKeyCollected;

 private:
  void OnAddedAction(const std::shared_ptr<BaseAction>& action);
  std::weak_ptr<ChestEventManager> manager_;
  LiveOpsRoundContext context_;
  std::shared_ptr<BaseCard> _targetCard;
  int32_t collected_ = 0;
  ListenerId listener_ = 0;
  Platform::Handle<ChestKeyCounter> keyCounter_;
};

class ChestEventManager : public LiveopsEventManager,
                          public IHasGameManager,
                          public IHasLevelStartHandler,
                          public ISkippableLevelMechanics {
 public:
  ChestEventManager(ChestEventServices services, std::function<std::shared_ptr<UserProfileData>()> profile,
                    std::function<ActionManager*()> actions, std::function<void(const Corvanta::Analytics::HACustomEvent&)> send);

  // --- the chest as a module of its own: never a calendar run ---
  void InitParts() override;
  bool CheckSuitableEvent(std::string& eventId) const override;
  // "Running" while a chest is under way, so that the round asks for its part.
  bool IsCurrentMetaGameEventActive() const override { return IsStarted(); }
  bool HasEndingEventFlow() const override { return false; }

  const ChestEventConfig& Config() const;
  ChestEventData* Record() const;
  // The current chest (a new one when the record has none).
  ChestEventModel& Model();
  bool IsAvailable() const { return _isAvailable; }
  void SetIsAvailable(bool available) { _isAvailable = available; }

  // A harvest collected on the map: counted; a chest that is over is cleared and a new one may come.
  void OnHarvestCollected();
  bool NeedToShowNew();
  // The chest is on: its countdown runs, or its reward or keys wait.
  bool IsActive();
  // A chest is under way (it has appeared).
  bool IsStarted() const;
  // Milliseconds left of the countdown.
  double GetRemainTime();
  // The countdown starts now (saved).
  void StartTimer();
  // The countdown has run out on the map: the chest goes (its expiry queued), a new empty model.
  void TimeIsOver();
  // A new empty model, saved.
  void Refresh();
  // The map's count of keys: the pending keys are counted; enough of them fix the reward (saved)
  // and queue the pick-a-card dialog; a chest no longer on ends. True when the dialog was queued.
  bool TryShowPendingReward();
  // The dialog's pick: the other cards' order and the picked card's place, saved.
  void OnSelectedCardsCallback(const std::vector<ChestRewardData>& shuffledRewards, int32_t selectedCardIndex);
  // The reward granted: claimed in the cycle, one chest more, a new empty model (all saved).
  void ApplyRewards(const std::vector<RewardData>& rewards);
  // A won level's key, booked with the win (saved at once).
  void BookWonKeys(int32_t keys);
  ChestEventRewardManager* RewardManager() const { return rewardManager_.get(); }

  // The mechanics the level starter passes over while a chest is out.
  std::vector<Mechanics> GetMechanicExceptions() const override;

  // --- the round ---
  std::shared_ptr<LiveOpsGameManager> CreateGameManager() override;
  std::shared_ptr<LiveOpsGameManager> GameManager() const override { return gameItemsManager_; }
  void DestroyGameManager() override { gameItemsManager_.reset(); }
  void OnLevelStart() override;

  // Raised when the reward dialog is to be shown (the views queue it), and when the chest expires.
  Platform::Event<> onShowReward;
  Platform::Event<> onExpired;
  void Send(const Corvanta::Analytics::HACustomEvent& e) const {
    if (send_) send_(e);
  }
  ActionManager* Actions() const { return actions_ ? actions_() : nullptr; }

 private:
  void SaveModel();
  ChestEventServices services_;
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  std::function<ActionManager*()> actions_;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send_;
  std::shared_ptr<const ChestEventConfig> _config;
  std::unique_ptr<ChestEventRewardManager> rewardManager_;
  std::shared_ptr<ChestEventGameItemsManager> gameItemsManager_;
  bool _isAvailable = false;
  // What Model() answers with no profile (tools without one): never stored.
  ChestEventModel unsavedModel_;
  ChestEventConfig defaults_;
};

}  // namespace Tillbrook::Game
