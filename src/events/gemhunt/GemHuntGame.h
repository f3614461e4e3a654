#pragma once
// The gem hunt inside a level. At the level's start the items manager puts gems on field cards: as
// many gem cards as the player's win-streak level has steps, each worth bet x step x the round's
// reward multiplier (halves to the even neighbour). Playing a gem card adds its gems to the round's
// haul, an undo takes them back. A win raises the win-streak level by one (up to the highest), a
// loss or a left level sets it back to 1; both are saved at once. The double-gems buff started
// during a level doubles the gems on the table and the haul so far, once. In the timer variant each
// gem card counts its seconds down on the game's clock while it lies face up, and its gems are lost
// at 0 (an undo gives no seconds back). In the move variant each move the player makes counts down
// the gem cards lying face up on the field (not the card played, nor those the move turns up), and
// an undo of the move gives exactly those their move back.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "events/gemhunt/GemHuntConfig.h"
#include "liveops/EventItems.h"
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
  // The seconds a gem card lasts in the timer variant, the moves in the move variant.
  int32_t timerLimit = 0;
  int32_t turnLimit = 0;
};

class GemHuntGameItemsManager : public BaseGameItemsManager {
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
  // The gems the card gives when played now: none once its count-down has run out.
  int32_t CollectableGems(const CardModel* model) const;
  // The count-down left on the card (none without one).
  std::optional<int32_t> CounterOf(const CardModel* model) const;
  // A second of the game's clock in the timer variant: every gem card face up loses one.
  void OnSecondPassed();
  // A move in the move variant: the face-up gem cards on the field other than `ignore` lose one
  // move; the cards counted down.
  std::vector<const BaseCard*> CountDownMove(const std::vector<const BaseCard*>& ignore);
  // The undo of that move: those cards get their move back.
  void GiveMoveBack(const std::vector<const BaseCard*>& cards);

  // The gem halves to even: 22.5 is 22, 4.5 is 4, 5.5 is 6.
  static int32_t Value(int32_t bet, int32_t step, float rewardMultiplier);

 private:
  int32_t Level() const;
  // The cards show what they hold.
  void ShowAmounts();
  GemHuntRoundWorld world_;
  // The gem cards with a count-down, in the order they got their gems.
  std::vector<std::pair<BaseCard*, int32_t>> counters_;
  int32_t lastCardIndex_ = 0;
  bool isMultipliersModified_ = false;
};

class GemHuntGameManager : public BaseItemsOnCardsGameManager {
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
  // A played card gives its gems while its count-down lasts; an undo takes back what it gives now.
  void CountItemsForDroppedCard(const BaseCard& card) override;
  void UndoCountItemsForDroppedCard(const CardModel* model) override;
  void Destroy() override;

 protected:
  void OnAddedAction(const BaseAction::ActionPtr& action) override;
  void OnUndoAction(const BaseAction::ActionPtr& action) override;

 private:
  GemHuntRoundWorld world_;
  Platform::Subscription seconds_;
  // The moves of the move variant with the cards each counted down, the latest last.
  std::vector<std::pair<const BaseAction*, std::vector<const BaseCard*>>> moves_;
  std::function<bool()> available_;
};

}  // namespace Tillbrook::Game
