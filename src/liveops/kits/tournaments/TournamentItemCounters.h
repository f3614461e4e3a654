#pragma once
// The counters of the items a tournament puts on field cards, for the events whose items last a
// number of the player's moves or of seconds (the gem hunt's and the slot tournament's variants).
// Each item card counts down while it lies uncovered, face up and free on the field; at 0 its items
// are lost. A card a mechanic holds (a lock, a net) does not count, nor does the move that frees it
// or the moves that turn it up; an undo gives back exactly the moves it had counted, never above the
// start value. Seconds count wherever the uncovered card lies, stand while a tip of the level is on
// screen or while the level's fireworks fly, and stop for good at the level's end; moves then count
// nothing and an undo gives no seconds back. The first item card to show its counter gets a tip
// (once per player), and a counter that comes down to the last-chance value points at the wild-card
// helper (once per player) unless the card fits the open card. Both tips wait while fireworks of the
// level are still to fly: they take cards off the table and the tip's card may be one of them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseAction.h"
#include "data/Knowledge.h"
#include "game/table/BaseCard.h"
#include "liveops/EventItems.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class CardModel;

// What an event's counters are: what they count, from where, and their tips.
struct ItemCounterRules {
  enum class Kind { Moves, Seconds };
  Kind kind = Kind::Moves;
  // The start value of every counter (none below 1: the cards get no counter) and the value at
  // which the last-chance tip may come (none below 1: no such tip).
  int32_t maxCounter = 0;
  int32_t ftueLimit = 0;
  // The tips: their knowledge, their learning action types, the effect steps that end them, their
  // templates (the introduction at the card, the last chance at the wild-card helper).
  Knowledge introduceKnowledge{};
  Knowledge lastChanceKnowledge{};
  const char* introduceType = "";
  const char* lastChanceType = "";
  const char* introduceEndType = "";
  const char* lastChanceEndType = "";
  std::string introduceTemplate;
  std::string lastChanceTemplate;
  // The player's tutorial knowledge: whether a tip was shown, and the record that it was (saved).
  std::function<bool(Knowledge)> hasKnowledge;
  std::function<void(Knowledge)> gotKnowledge;
  // Whether another event's launches (the fireworks) are still to come in the level: the tips wait
  // for them and the seconds stand while they fly (none: nothing to wait for).
  std::function<bool()> fireworksToFly;
};

class ItemCounters {
 public:
  // `storage` is the round's card storage; `amountOf` what a card's items are worth as placed.
  ItemCounters(ItemCounterRules rules, std::function<std::shared_ptr<CardStorage>()> storage,
               std::function<int32_t(const CardModel*)> amountOf);
  ItemCounters(const ItemCounters&) = delete;
  ItemCounters& operator=(const ItemCounters&) = delete;

  const ItemCounterRules& Rules() const { return rules_; }
  int32_t MaxCounter() const { return rules_.maxCounter; }
  int32_t FtueLimit() const { return rules_.ftueLimit; }
  // The queue the tips are posted on, as the items manager has it now (none: no tips).
  void SetQueue(std::function<ActionManager*()> queue) { queue_ = std::move(queue); }

  // A new placement: no card counts yet.
  void Reset();
  // A card that got items: it counts from the start value.
  void Add(BaseCard& card);
  // The count left on the card (none without a counter).
  std::optional<int32_t> CounterOf(const CardModel* model) const;
  // What the card gives when played now: nothing once its count has run out.
  int32_t Collectable(const CardModel* model) const;
  // The item cards played while their counts lasted (an undo takes the count back).
  int32_t CollectedCardsCount() const { return collectedCardCount_; }

  // The round's card actions as they are added, and the undone ones; its effect steps as they are
  // added; a second of the game's clock in the level; the level's end.
  void OnCardAction(const BaseAction::ActionPtr& action);
  void OnUndo(const BaseAction::ActionPtr& action);
  void OnFxAction(const BaseAction::ActionPtr& action);
  void OnSecondPassed();
  void OnLevelEnded() { ended_ = true; }
  // The seconds run (the seconds' kind only).
  bool IsTimerRunning() const;

  // The counters as the cards now stand: shown on an uncovered free card, else hidden.
  void RefreshCardsView();
  // The move types that count down (the player's own moves).
  static bool IsMove(const std::string& type);

 private:
  struct Counter {
    BaseCard* card = nullptr;
    int32_t left = 0;
  };
  bool Seconds() const { return rules_.kind == ItemCounterRules::Kind::Seconds; }
  // Counts down every uncovered, free item card (on the field only when `onlyField`) other than
  // `ignore`; the cards counted.
  std::vector<const BaseCard*> DecrementCounters(bool onlyField, const std::vector<const BaseCard*>& ignore);
  void RestoreCardCounters(const BaseAction* move);
  void TryShowFtueIntroduce();
  void TryAddLastChanceEvent();
  void RetryHeldTips();
  bool FireworksToFly() const { return rules_.fireworksToFly && rules_.fireworksToFly(); }
  bool Knows(Knowledge k) const { return !rules_.hasKnowledge || rules_.hasKnowledge(k); }
  static bool IsFree(const BaseCard& card);
  bool OnField(const BaseCard& card) const;
  CardPtr PtrOf(const BaseCard* card) const;
  void PostTip(Knowledge knowledge, const char* type, const std::string& templ, CardPtr card, const char* endType);

  ItemCounterRules rules_;
  std::function<std::shared_ptr<CardStorage>()> storage_;
  std::function<int32_t(const CardModel*)> amountOf_;
  std::function<ActionManager*()> queue_;
  ActionManager* Queue() const { return queue_ ? queue_() : nullptr; }
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<Counter> counters_;
  int32_t collectedCardCount_ = 0;
  int32_t waitingForExternalHint_ = 0;
  bool ended_ = false;
  bool introducing_ = false;
  // A last chance came while fireworks were flying: it is offered when they have landed.
  bool lastChanceHeld_ = false;
  const BaseCard* firstOpenedCard_ = nullptr;
  // Item cards a mechanic held while uncovered: the move that frees them does not count them.
  std::vector<const BaseCard*> lockedByFeatureCards_;
  // The moves with the cards each counted down, the latest last.
  std::vector<std::pair<const BaseAction*, std::vector<const BaseCard*>>> moves_;
  // The item cards played in time, by their drops.
  std::vector<const BaseAction*> collectedBy_;
};

// The items manager of a tournament whose items may count down on their cards: what a card pays
// now and the round's steps the counters heed. Plain items pay what was placed and heed none.
class CountableItemsManager : public BaseGameItemsManager {
 public:
  // What the card gives when played now (none once its count has run out), and the count left on
  // it (none without one).
  virtual int32_t Collectable(const CardModel* model) const { return GetItemsByCardModel(model); }
  virtual std::optional<int32_t> CounterOf(const CardModel*) const { return std::nullopt; }
  // The item cards played this level while their counts lasted.
  virtual int32_t GetCollectedCardsCount() const { return 0; }
  // The round's card actions as they are added, the undone ones, its effect steps, a second of the
  // game's clock, the level's end.
  virtual void ProcessCardAction(const BaseAction::ActionPtr&) {}
  virtual void OnUndoAction(const BaseAction::ActionPtr&) {}
  virtual void ProcessFxAction(const BaseAction::ActionPtr&) {}
  virtual void OnSecondPassed() {}
  virtual void OnLevelEnded() {}
  // The queue the tips are posted on (none: no tips).
  void SetActionManager(ActionManager* queue) { queue_ = queue; }

 protected:
  ActionManager* Queue() const { return queue_; }

 private:
  ActionManager* queue_ = nullptr;
};

// A tournament's part in a round whose items may count down: its items manager hears the round's
// card actions, undos, effect steps and (for counters of seconds) the clock's seconds until the
// level ends; a played card pays what its items give at that moment, and an undo takes that back.
class CountableItemsGameManager : public BaseItemsOnCardsGameManager {
 public:
  CountableItemsManager* CountableItems() const { return dynamic_cast<CountableItemsManager*>(ItemsManager().get()); }
  void CountItemsForDroppedCard(const BaseCard& card) override;
  void UndoCountItemsForDroppedCard(const CardModel* model) override;
  void Destroy() override;

 protected:
  // The round's items manager, listening to the round's queue (and to its seconds when `seconds`).
  void BindItems(std::shared_ptr<CountableItemsManager> items, const LiveOpsRoundContext& context, bool seconds);
  void OnAddedAction(const BaseAction::ActionPtr& action) override;
  void OnUndoAction(const BaseAction::ActionPtr& action) override;
  // The level has ended: nothing counts down any more and the round's queue is let go.
  void StopListening();
  // The round's queue while the level runs (none once it has ended).
  ActionManager* RoundQueue() const { return queue_; }

 private:
  ActionManager* queue_ = nullptr;
  ListenerId fx_ = 0;
  Platform::Subscription seconds_;
};

}  // namespace Tillbrook::Game
