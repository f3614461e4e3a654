#pragma once
// The slot tournament inside a level: at the level's start one of the configuration's tables of
// slot currency is drawn by weight, and its amounts go on field cards in the table's order, each
// times the round's bet and reward multiplier (halves to even: 12.5 is 12, 17.5 is 18). A table
// longer than the free cards shares the amounts left over among the cards that have items. Playing
// a card adds its amount to the round's haul, an undo of that drop takes it back; a won level hands
// the haul to the event.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "economy/Currency.h"
#include "events/slots/SlotsConfig.h"
#include "liveops/EventItems.h"
#include "liveops/kits/tournaments/TournamentItemCounters.h"

namespace Tillbrook::Game {

class SlotsUserData;
enum class TournamentItemsGameplayType : int32_t;

// What the in-level part reads of its event.
struct SlotsRoundWorld {
  std::shared_ptr<const SlotsConfig> config;
  std::shared_ptr<const SlotsGameplayTimerConfig> timer;
  std::shared_ptr<const SlotsViewConfig> view;
  TournamentItemsGameplayType type{};
  std::function<SlotsUserData*()> record;
  // The event takes part in this round (none: it does).
  std::function<bool()> available;
  // The level's table draw (none: the game's random source).
  Platform::RandomGenerator* random = nullptr;
  // The counters' tips: the player's lessons and the level's fireworks (the event fills them).
  ItemCounterRules tips;
};

// The effect steps that end the slot tournament's counter tips, for whoever waits for them.
namespace SlotsActionTypes {
inline constexpr const char* SLOTS_TIMER_INTRODUCE_END = "SLOTS_TIMER_INTRODUCE_END";
inline constexpr const char* SLOTS_TIMER_SPOTLIGHT_BOOSTER_END = "SLOTS_TIMER_SPOTLIGHT_BOOSTER_END";
}  // namespace SlotsActionTypes

class SlotsGameItemsManager : public CountableItemsManager {
 public:
  explicit SlotsGameItemsManager(SlotsRoundWorld world) : world_(std::move(world)) {}
  LiveOpsEventType EventType() const override { return LiveOpsEventType::Slots; }
  // Draws the level's table (once per level, as the part joins the round; a placement without one
  // draws it then).
  void DrawTable();
  const std::optional<SlotCurrencyOnFieldItem>& Table() const { return itemsOnField_; }
  void PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) override;
  // The length of the level's table (0 without one).
  int32_t GetTotalCardsCount() const override;
  // The next card's amount: the table's entry times the bet, times the reward multiplier, halves
  // to even; the table starts over past its end.
  int32_t GetPoints() override;
  void PrepareFeature(BaseCard& card) override;
  void SpreadOnFeature() override;
  static int32_t Value(int32_t amount, int32_t bet, float rewardMultiplier);

 protected:
  const SlotsRoundWorld& World() const { return world_; }

 private:
  SlotsRoundWorld world_;
  std::optional<SlotCurrencyOnFieldItem> itemsOnField_;
  int32_t lastCardIndex_ = 0;
};

// Items that last some of the player's moves (or, in the timer variant, seconds of the game's
// clock) on their cards, as the tournaments' item counters count them: at 0 a card pays nothing.
class SlotsTurnBasedGameItemsManager : public SlotsGameItemsManager {
 public:
  explicit SlotsTurnBasedGameItemsManager(SlotsRoundWorld world);
  void PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards) override;
  void PrepareFeature(BaseCard& card) override;
  int32_t Collectable(const CardModel* model) const override { return counters_.Collectable(model); }
  std::optional<int32_t> CounterOf(const CardModel* model) const override { return counters_.CounterOf(model); }
  int32_t GetCollectedCardsCount() const override { return counters_.CollectedCardsCount(); }
  void ProcessCardAction(const BaseAction::ActionPtr& action) override { counters_.OnCardAction(action); }
  void OnUndoAction(const BaseAction::ActionPtr& action) override { counters_.OnUndo(action); }
  void ProcessFxAction(const BaseAction::ActionPtr& action) override { counters_.OnFxAction(action); }
  void OnSecondPassed() override { counters_.OnSecondPassed(); }
  void OnLevelEnded() override { counters_.OnLevelEnded(); }
  const ItemCounters& Counters() const { return counters_; }

 protected:
  SlotsTurnBasedGameItemsManager(SlotsRoundWorld world, ItemCounterRules::Kind kind);
  ItemCounters counters_;
};

class SlotsTimerBasedGameItemsManager : public SlotsTurnBasedGameItemsManager {
 public:
  explicit SlotsTimerBasedGameItemsManager(SlotsRoundWorld world);
  bool IsTimerRunning() const { return counters_.IsTimerRunning(); }
};

class SlotsGameManager : public CountableItemsGameManager {
 public:
  // The win dialog's counter of the level's slot currency over the balance it joins.
  struct SafeCounter {
    int32_t result = 0;
    int32_t startValue = 0;
    CurrencyTypes currency = CurrencyTypes::Bucks;
    LiveOpsEventType eventType = LiveOpsEventType::Slots;
    std::string topCounterIcon = "SlotsCurrencyCounterIcon";
  };

  explicit SlotsGameManager(SlotsRoundWorld world);
  LiveOpsEventType EventType() const override { return LiveOpsEventType::Slots; }
  void Init(const LiveOpsRoundContext& context) override;
  bool IsAvailable() const override { return world_.available ? world_.available() : true; }
  SlotsGameItemsManager* Items() const;
  int32_t CurrentCollectedCurrency() const;
  // None when the round collected nothing.
  std::optional<SafeCounter> AddSafeCounter() const;
  static constexpr const char* SafeToCounterFlyingCurrency() { return "Slots_SafeToCounterFlyingCurrency"; }
  // The level's end: its counters stop.
  void OnGameWin(int32_t amount) override;
  void OnGameLose() override;

 private:
  SlotsRoundWorld world_;
};

}  // namespace Tillbrook::Game
