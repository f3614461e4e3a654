#pragma once
// The gem hunt inside a level. At the level's start the items manager puts gems on field cards: as
// many gem cards as the player's win-streak level has steps, each worth bet x step x the round's
// reward multiplier (halves to the even neighbour). Playing a gem card adds its gems to the round's
// haul, an undo takes them back. A win raises the win-streak level by one (up to the highest), a
// loss or a left level sets it back to 1; both are saved at once. The double-gems buff started
// during a level doubles the gems on the table and the haul so far, once. The run's variant may give
// each gem card a counter of moves or of seconds (the tournaments' item counters).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/Knowledge.h"
#include "events/gemhunt/GemHuntConfig.h"
#include "game/table/BaseCard.h"
#include "liveops/EventItems.h"
#include "liveops/kits/tournaments/TournamentItemCounters.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {

class GemHuntUserData;

// What the in-level part reads of its event.
struct GemHuntRoundWorld {
  std::function<GemHuntUserData*()> record;
  std::shared_ptr<const GemHuntConfig> config;
  // The multiplier table as the player's buffs make it now (doubled under the double-gems buff).
  std::function<TournamentMultipliers()> multipliers;
  // The double-gems buff's factor while it is active; none or 1: not active.
  std::function<float()> buffFactor;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
  GemHuntGameplayType type = GemHuntGameplayType::Regular;
  // The seconds a gem card lasts in the timer variant, the moves in the move variant, and the
  // counts at which the last-chance tip may come.
  int32_t timerLimit = 0;
  int32_t turnLimit = 0;
  int32_t timerFtueLimit = 0;
  int32_t turnFtueLimit = 0;
  // The tips' templates: the counter's introduction in each variant, the wild-card helper's.
  std::string introduceTipTurn, introduceTipTimer, wildCardTip;
  // The player's tutorial knowledge: whether a tip was shown, and the record that it was (saved).
  std::function<bool(Knowledge)> hasKnowledge;
  std::function<void(Knowledge)> gotKnowledge;
  // Whether another event's launches (the fireworks) are still to come in the level: the counters'
  // tips wait for them and the timer stands while they fly (none: nothing to wait for).
  std::function<bool()> fireworksToFly;
};

// The level's effect steps that end the gem hunt's tips, for whoever waits for them.
namespace GemHuntActionTypes {
inline constexpr const char* GEM_HUNT_TIMER_INTRODUCE_END = "GEM_HUNT_TIMER_INTRODUCE_END";
inline constexpr const char* GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER_END = "GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER_END";
}  // namespace GemHuntActionTypes

class GemHuntGameItemsManager : public CountableItemsManager {
 public:
  explicit GemHuntGameItemsManager(GemHuntRoundWorld world);
  LiveOpsEventType EventType() const override { return LiveOpsEventType::GemHunt; }
  int32_t Priority() const override { return 1; }
  void PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) override;
  // The steps of the player's win-streak level (0 at level 0 or beyond the table).
  int32_t GetTotalCardsCount() const override;
  // The next gem card's worth: bet x step x reward multiplier, halves to even; 0 past the steps.
  int32_t GetPoints() override;
  void PrepareFeature(BaseCard& card) override;
  void SpreadOnFeature() override;
  // The buff started during the level: every card's gems times its factor (toward zero), once; false
  // when the level's values already have it or there is no factor.
  bool TryApplyBuffToPoints();
  bool IsBuffApplied() const { return isMultipliersModified_; }
  // The gem halves to even: 22.5 is 22, 4.5 is 4, 5.5 is 6.
  static int32_t Value(int32_t bet, int32_t step, float rewardMultiplier);

 protected:
  // The cards show what they hold.
  void ShowAmounts();
  const GemHuntRoundWorld& World() const { return world_; }

 private:
  int32_t Level() const;
  GemHuntRoundWorld world_;
  int32_t lastCardIndex_ = 0;
  bool isMultipliersModified_ = false;
};

// The counter variants: each gem card counts the player's moves (or seconds of the game's clock)
// down, as the tournaments' item counters do; at 0 its gems are lost.
class GemHuntTurnBasedGameItemsManager : public GemHuntGameItemsManager {
 public:
  explicit GemHuntTurnBasedGameItemsManager(GemHuntRoundWorld world);
  void PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) override;
  void PrepareFeature(BaseCard& card) override;
  int32_t Collectable(const CardModel* model) const override { return counters_.Collectable(model); }
  std::optional<int32_t> CounterOf(const CardModel* model) const override { return counters_.CounterOf(model); }
  int32_t GetCollectedCardsCount() const override { return counters_.CollectedCardsCount(); }
  void OnSecondPassed() override { counters_.OnSecondPassed(); }
  void ProcessCardAction(const BaseAction::ActionPtr& action) override { counters_.OnCardAction(action); }
  void OnUndoAction(const BaseAction::ActionPtr& action) override { counters_.OnUndo(action); }
  void ProcessFxAction(const BaseAction::ActionPtr& action) override { counters_.OnFxAction(action); }
  void OnLevelEnded() override { counters_.OnLevelEnded(); }
  int32_t MaxCounter() const { return counters_.MaxCounter(); }
  int32_t FtueLimit() const { return counters_.FtueLimit(); }
  static bool IsMove(const std::string& type) { return ItemCounters::IsMove(type); }

 protected:
  GemHuntTurnBasedGameItemsManager(GemHuntRoundWorld world, ItemCounterRules::Kind kind);
  ItemCounters counters_;
};

class GemHuntTimerBasedGameItemsManager : public GemHuntTurnBasedGameItemsManager {
 public:
  explicit GemHuntTimerBasedGameItemsManager(GemHuntRoundWorld world);
  bool IsTimerRunning() const { return counters_.IsTimerRunning(); }
};

class GemHuntGameManager : public CountableItemsGameManager {
 public:
  explicit GemHuntGameManager(GemHuntRoundWorld world);
  LiveOpsEventType EventType() const override { return LiveOpsEventType::GemHunt; }
  void Init(const LiveOpsRoundContext& context) override;
  // The round's availability is decided by its event (its badge let it take part).
  bool IsAvailable() const override { return available_ ? available_() : true; }
  void SetAvailability(std::function<bool()> available) { available_ = std::move(available); }
  int32_t CurrentMultiplier() const;
  // The win-streak level one up (saved); the haul itself is booked by the framework.
  void OnGameWin(int32_t amount) override;
  // Back to level 1 (saved); the haul is dropped.
  void OnGameLose() override;
  void IncreaseMultiplier();
  // The buff started mid-level: the table's gems and the haul so far double, once.
  void OnBuffStarted();
  GemHuntGameItemsManager* Items() const;

 protected:
  void OnAddedAction(const BaseAction::ActionPtr& action) override;

 private:
  // The gem chest over the table once the level's cards lie there: it throws the gems onto them.
  void ShowAnimationAfterCardsPlaced();
  GemHuntRoundWorld world_;
  bool chestShown_ = false;
  std::shared_ptr<CardStorage> storage_;
  std::shared_ptr<GameSessionModel> session_;
  std::function<bool()> available_;
};

}  // namespace Tillbrook::Game
