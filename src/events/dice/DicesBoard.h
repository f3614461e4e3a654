#pragma once
// The dice board's turn while its screen is open (DicesFieldManager), and the granters of its cells'
// and laps' rewards.
//
// A turn: the throw button is tapped; when the ticket balance covers price x bet the tickets are
// taken, the total is drawn (the tutorial's fixed total on the very first throw), the pointer's
// new cell, the laps, the points (total x bet x points per step) and the cell's reward (x bet) are
// stored, all in one write of the profile with the payment: a throw killed at any point is paid
// once and moved once. Then the pointer walks on screen, the cell's reward is granted (its grant
// and the clearing of the pending reward are one write too, so it is paid once), the leaderboard
// refreshes and the controls unlock. A reward the board could not show yet (the screen closed
// mid-walk) stays pending in the record and is granted when the board opens again.
//
// A cell with exactly one reward pays it as it flies from the cell; a jackpot cell, or a cell
// configured with several rewards, shows them in the jackpot dialog, which pays them all together
// when collected, and the turn goes on once the dialog has gone; a cell without rewards pays
// nothing. Every turn completes and unlocks the controls.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataTypes.h"
#include "data/EventRecords.h"
#include "data/Knowledge.h"
#include "economy/rewards/BaseRewardManager.h"
#include "events/dice/DicesConfig.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class ActionManager;
class BaseAction;
class DicesUserData;

// An analytics event: its name, its text values and its number values, in order.
using DicesAnalyticsSend =
    std::function<void(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts,
                       const std::vector<std::pair<std::string, int64_t>>& numbers)>;

// What lasts for the whole process, shared by every board screen: the visits (per event id, the
// board visits in which a throw was tapped) and whether the first refusal's sale was offered.
struct DicesBoardSession {
  std::map<std::string, int32_t> screenEnters;
  bool showSaleForFirstRestrictedSpin = false;
};

// What the board reaches of its event and of the game (the composition root gives the game's).
struct DicesBoardServices {
  std::function<DicesUserData*()> record;
  std::function<std::string()> eventId;
  // Holds and releases the profile's writes: what happens between is written once.
  std::function<void()> holdWrites;
  std::function<void()> releaseWrites;
  // The event's ticket change (saved and reported); the board checks the balance first.
  std::function<void(int32_t)> changeCurrency;
  // Tournament points onto the run and its leaderboard.
  std::function<void(int32_t)> addPoints;
  std::function<int32_t()> userPlace;
  std::function<void()> refreshOnlyPlayer;
  std::function<bool(Knowledge)> isLearned;
  std::function<void(Knowledge)> learn;
  // A first-time tip of the board was taken away: its lesson is recorded and reported.
  std::function<void(Knowledge)> tipLearned;
  DicesAnalyticsSend send;
  std::function<ActionManager*()> actions;
  std::function<bool()> dialogOnScreen;
  // The player looks at the board, and looks away (the map's invitation back counts from here; a
  // look that changed nothing takes the invitation out).
  std::function<void()> lookedAt, lookedAway;
  // Not enough tickets: the first time in the process a sale is offered, later the info and the
  // way back to the map.
  std::function<void(bool firstTime)> notEnoughTickets;
  // Experience for the player's status ("dicesRoll", the bet as amount).
  std::function<void(int32_t bet)> experience;
  RewardServices rewards;
  Platform::RandomGenerator* random = nullptr;  // the game's global generator when none
  DicesBoardSession* session = nullptr;
};

// Adds a signed number of tickets to the record: gains count toward the run's total as well. The
// caller saves (the event's ChangeCurrency does, with its report).
void ChangeDicesTickets(DicesUserData& record, int32_t value);

// Grants a cell's rewards: tickets into the balance (reported once more, as every ticket reward
// is), points onto the run, the rest through the game's granters; then the pending cell reward is
// cleared. Granting and clearing are one write.
class DicesCellRewardManager : public BaseRewardManager {
 public:
  explicit DicesCellRewardManager(DicesBoardServices& services);
  std::string RewardDialogName() const override { return dialogName_; }
  std::string AnalyticsRewardFrom() const override { return "DicesRoll"; }
  std::vector<RewardData> GetRewards() override { return rewards_; }
  void SetRewards(std::vector<RewardData> rewards, DiceCellRewardType type);
  void SetDialogName(std::string name) { dialogName_ = std::move(name); }
  std::string GetLogEventByReward() const;
  // Grants what was set, in one write with the clearing; the flights start at the container (none
  // without a view).
  void Grant(const IRewardDropContainer* container = nullptr);

 protected:
  void HandleReward(const RewardData& reward, const IRewardDropContainer* container, const std::string& source) override;
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  DicesBoardServices& s_;
  std::vector<RewardData> rewards_;
  DiceCellRewardType type_ = DiceCellRewardType::None;
  std::string dialogName_;
};

// Grants the laps' pending rewards (only tickets are special; points have no granter here) and
// clears them, in one write.
class DicesRoundRewardManager : public BaseRewardManager {
 public:
  explicit DicesRoundRewardManager(DicesBoardServices& services);
  std::string RewardDialogName() const override { return {}; }
  std::string AnalyticsRewardFrom() const override { return "DicesRound"; }
  std::vector<RewardData> GetRewards() override { return rewards_; }
  void SetRewards(std::vector<RewardData> rewards) { rewards_ = std::move(rewards); }
  void Grant();

 protected:
  void HandleReward(const RewardData& reward, const IRewardDropContainer* container, const std::string& source) override;
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  DicesBoardServices& s_;
  std::vector<RewardData> rewards_;
};

// What the board's views show after each change.
struct DicesFieldViewHooks {
  std::function<void(int32_t bet, int32_t price)> updateBet;
  // The throw button and the bet shown (true) or the "get more" button (false).
  std::function<void(bool canThrow)> showThrow;
  std::function<void(bool locked)> lockButtons;
  // The dice of a throw (each 1 to 6) as they are to land.
  std::function<void(int32_t first, int32_t second)> playThrow;
  // The screen plays the field's actions on a queue of their own: the walk's end then waits
  // there, behind the pointer's last step, not on the effects' queue beside it.
  bool fieldQueue = false;
  // The board's first-time tips of these lessons, one after the other (the first after `pause`
  // seconds), each learned as the player takes it away: the throw's at the first look, the
  // leaderboard's and the bet's after the first turn. `shown` runs once the first is on screen,
  // `ended` once the last one's step is over, shown or not. None: the board teaches nothing.
  std::function<void(const std::vector<Knowledge>& lessons, float pause, std::function<void()> shown,
                     std::function<void()> ended)>
      teach;
};
class DicesFieldManager {
 public:
  using ViewHooks = DicesFieldViewHooks;

  DicesFieldManager(DicesBoardServices services, std::shared_ptr<const DicesConfig> config, ViewHooks views = {});
  ~DicesFieldManager();
  DicesFieldManager(const DicesFieldManager&) = delete;
  DicesFieldManager& operator=(const DicesFieldManager&) = delete;

  // The screen has opened: bets, the visit, the controls, and the rewards still pending.
  void Show();
  // The throw button: true when a throw was made.
  bool DiceThrow();
  void OnBetButtonClick();
  void ShowStageReward();
  // The screen closes: a turn in progress keeps what the record holds.
  void Destroy();

  int32_t CurrentBet() const { return currentBet_; }
  int32_t BetCurrencyValue() const { return betCurrencyValue_ * currentBet_; }
  bool ButtonsLocked() const { return locked_; }
  bool BetWasRestricted() const { return betWasRestricted_; }
  int32_t SpinNumbers() const { return spinNumbers_; }
  int32_t LastTotal() const { return diceRollResultValue_; }
  std::pair<int32_t, int32_t> LastDice() const { return lastDice_; }
  // The cell the pointer's animation has reached.
  int32_t AnimatedCell() const { return currentCellIndex_; }
  DicesCellRewardManager& CellRewards() { return cellRewards_; }

  // The dice that show a total (2 to 12): the first drawn from total - 6 to total - 2, clamped to
  // a face, the second the rest.
  static std::pair<int32_t, int32_t> SplitDice(int32_t total, Platform::RandomGenerator& random);

 private:
  void ProcessParamsAfterDiceThrow(int32_t total);
  void OnDiceFieldAnimationComplete();
  // False when nothing was pending (the callback has run already).
  bool TryShowCellRewards(int32_t cellIndex, std::function<void()> callback);
  // The jackpot dialog over the board; `callback` runs once it has gone.
  bool ShowJackpot(const DiceCellReward& pending, std::function<void()> callback);
  void TryShowRoundRewards();
  void OnShowTurnRewardsComplete();
  // The throw's tip, while it is to be learned and the tickets pay a throw (the button it points
  // at shows only then): the controls wait for it to appear.
  void TryTeachTheThrow();
  // The leaderboard's tip, then the bet's, after the first turn of a player who has not had them.
  void TryTeachTheLeaderboardAndTheBet();
  bool CanThrow() const;
  void NotEnoughTickets();
  void CheckCurrency();
  void LockButtons();
  void UnlockButtons();
  void UpdateBetView();
  void Queue(std::shared_ptr<BaseAction> action);
  void After(float delay, std::function<void()> callback);
  // After the pointer's walk (on the field's queue when the screen has one).
  void AfterWalk(float delay, std::function<void()> callback);
  int32_t Balance() const;

  DicesBoardServices s_;
  std::shared_ptr<const DicesConfig> config_;
  ViewHooks views_;
  DicesCellRewardManager cellRewards_;
  DicesRoundRewardManager roundRewards_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  bool betWasRestricted_ = false;
  bool locked_ = false;
  int32_t betCurrencyValue_ = 20;
  int32_t currentBet_ = 1;
  int32_t currentBetIndex_ = 0;
  int32_t maxBet_ = 4;
  int32_t minBet_ = 0;
  std::vector<int32_t> betList_;
  int32_t diceRollResultValue_ = 0;
  int32_t lastShowedPoints_ = 0;
  int32_t currentCellIndex_ = 1;
  int32_t collectedPoints_ = 0;
  int32_t spinNumbers_ = 0;
  bool isEntersTracked_ = false;
  std::pair<int32_t, int32_t> lastDice_{0, 0};
};

}  // namespace Tillbrook::Game
