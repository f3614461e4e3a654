#pragma once
// The round's streak logic: it watches the round's card actions, keeps the length of the current
// run of cards played from the field, feeds counted cards into the streak model, completes
// purposes and pays their rewards (reward cards put into the draw deck, coins kept pending, stars
// and the items of running live-ops events), posts the game events that missions and events
// count, and logs every change as a streak action for the meter. Undo restores the model, the run,
// the stars, the coins and the items.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/BaseAction.h"
#include "economy/Currency.h"
#include "game/table/BaseCard.h"
#include "platform/engine/Event.h"
#include "round/endround/StreakAction.h"
#include "round/endround/StreakModel.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class CoinsManager;
class GameSessionModel;
class ICurrencySafe;
class IStarCounter;
class IStreakMeterAnchors;
class IUndoManager;
class Layers;
class LiveOpsManager;

struct StreakViews {
  IStreakMeterAnchors* meter = nullptr;
  ICurrencySafe* currencySafe = nullptr;
  IStarCounter* starCounter = nullptr;
};

class RadevoStreakManager {
 public:
  // `starsStep`: stars per completed purpose before the reward multiplier (the round's bet; 0 in a
  // duel round, which then also shows no congratulation popups).
  RadevoStreakManager(std::shared_ptr<GameSessionModel> gameSession, std::shared_ptr<IUndoManager> undoManager,
                      std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<CoinsManager> coinsManager,
                      std::shared_ptr<Layers> layers, ActionManager* actionManager, StreakViews views, int32_t starsStep);
  virtual ~RadevoStreakManager();
  RadevoStreakManager(const RadevoStreakManager&) = delete;
  RadevoStreakManager& operator=(const RadevoStreakManager&) = delete;

  // When the round starts: the live-ops parts that pay for streaks, the action listener and undo.
  void Init();
  bool IsActive() const { return streakModel_ && streakModel_->IsModelValid(); }
  void PrepareStartAnimation();
  StreakStatusInfo GetStatus() const;
  // Sends "tapStreak" with the round's elapsed time.
  void OnClick();

  // The coin purpose's flight at its reward step: the coins were kept when the purpose completed;
  // this only starts the safe's coin row and logs the flight. The coins of the flight.
  Currency TakeCoinsReward(const StreakPurposeState& finishedPurpose, const AnimationOfChangingPurposeData& data);

  int32_t Stars() const { return stars_; }
  const std::shared_ptr<StreakModel>& streakModel() const { return streakModel_; }
  // The length of the current run of field drops.
  int32_t RunLength() const { return streakCounter_.empty() ? 0 : streakCounter_.back(); }
  // The parts of running events that pay items for streaks (Init takes them from the live-ops
  // module; tests may set them).
  void SetStreakMeterRewards(std::vector<std::shared_ptr<IHasStreakMeterReward>> rewards) {
    streakMeterRewards_ = std::move(rewards);
  }
  // The live-ops module whose running events' parts pay for streaks; none: no event does.
  void SetLiveOps(const LiveOpsManager* liveOps) { liveOps_ = liveOps; }
  // Off: a round that neither shows the streak's steps nor undoes them (the instant bot's) has
  // them not logged: the points, the pop-ups and the clearing at a draw. What the streak pays,
  // its reward cards and its purpose changes are logged as ever.
  void SetLogsViewSteps(bool logs) { logsViewSteps_ = logs; }

  virtual void OnUndoAction(const BaseAction::ActionPtr& action);
  virtual void CleanStreak(const StreakPurposeState& lastState);
  virtual void TryToCompletePurpose();
  virtual void Destroy();

 protected:
  void OnAddedAction(const BaseAction::ActionPtr& action);
  void CountCard(const CardPtr& card);
  CardList CreateRewardCards(GameRewardTypes rewardType, int32_t count);
  void OnPurposeCompleteAmountChanged(int32_t amount);
  void PostGameEvent(int32_t eventType, std::string filter, int32_t amount);
  void Log(BaseAction::ActionPtr action);
  void RefillCurrent(const StreakPurposeState& state);
  StreakPurposeState StateOf(const std::shared_ptr<StreakPurpose>& purpose) const;

  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<Layers> layers_;
  std::shared_ptr<IUndoManager> undoManager_;
  std::shared_ptr<CoinsManager> coinsManager_;
  std::shared_ptr<GameSessionModel> gameSession_;
  ActionManager* actionManager_;
  StreakViews views_;
  std::vector<std::shared_ptr<IHasStreakMeterReward>> streakMeterRewards_;
  const LiveOpsManager* liveOps_ = nullptr;
  std::vector<int32_t> streakCounter_;
  int32_t starsStep_;
  int32_t stars_ = 0;
  std::shared_ptr<StreakModel> streakModel_;
  uint64_t listener_ = 0;
  Platform::HandlerId completionHandler_ = 0;
  bool initialized_ = false;
  bool logsViewSteps_ = true;
  bool destroyed_ = false;
};

// The round's star and streak analytics: "getStars" with the stars the star meter shows, each time
// that number changes; "getStreak" when the animation of a completed purpose starts ("double" for a
// purpose completed with a multiplier of 2 or more).
void SendStarsShownEvent(int32_t amount);
void SendStreakCompletedEvent(GameRewardTypes rewardType, int32_t multiplier);
// "getStarsRadevo" with the stars a regular round won, when its final win scene completes.
void SendStarsWonEvent(int32_t amount);

}  // namespace Tillbrook::Game
