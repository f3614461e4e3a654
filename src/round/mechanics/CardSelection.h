#pragma once
// Which field card a remover (the fireworks event, the tornado booster) may take for each mechanic
// kind, how the chosen card is prepared, how it leaves the field and which actions the remover
// waits for; and the card orderings the mechanics pick with.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ActionManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/cards/CardEnums.h"
#include "game/mechanics/Mechanics.h"
#include "game/table/BaseCard.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

class CardStorage;
class DoorMechanicsModel;
class DoorPatternModel;
class LockMechanicsModel;
class LockModel;
class MechanicsManager;

// How a removed card leaves the field: a card action of the type, to the place. Empty (no type):
// the card stays on the field.
struct RemovingBehaviour {
  std::string cardActionType;
  TypesOfCardPlaces popCardPlace = TypesOfCardPlaces::NONE;
  bool IsEmpty() const { return cardActionType.empty(); }
  static RemovingBehaviour Default() { return {CardActionTypes::DROP_CARD_FROM_FIELD, TypesOfCardPlaces::OPEN_DECK}; }
  static RemovingBehaviour Empty() { return {}; }
};

// The field operations the keylock selector needs to take a partner along (the round's field
// manager answers them; see FieldCardsEditorOf).
class IFieldCardsEditor {
 public:
  virtual ~IFieldCardsEditor() = default;
  virtual CardPtr ReplaceCard(const CardPtr& card, CARD_TYPE newType) = 0;
  virtual CardList GetUnlockedCardsByIds(const std::vector<int32_t>& ids, int32_t lockCardId, Mechanics type) = 0;
  virtual CardList OpenCards(const CardList& opened, const BaseAction::ActionPtr& dropAction) = 0;
  virtual void OpenBonusCard(std::vector<BaseAction::ActionPtr>& actions, const CardList& opened, CardList* parent) = 0;
};

template <class Field>
class FieldCardsEditorOf : public IFieldCardsEditor {
 public:
  explicit FieldCardsEditorOf(std::shared_ptr<Field> field) : field_(std::move(field)) {}
  CardPtr ReplaceCard(const CardPtr& card, CARD_TYPE newType) override { return field_->ReplaceCard(card, newType); }
  CardList GetUnlockedCardsByIds(const std::vector<int32_t>& ids, int32_t lockCardId, Mechanics type) override {
    return field_->GetUnlockedCardsByIds(ids, lockCardId, type);
  }
  CardList OpenCards(const CardList& opened, const BaseAction::ActionPtr& dropAction) override {
    return field_->OpenCards(opened, dropAction);
  }
  void OpenBonusCard(std::vector<BaseAction::ActionPtr>& actions, const CardList& opened, CardList* parent) override {
    field_->OpenBonusCard(actions, opened, parent);
  }

 private:
  std::shared_ptr<Field> field_;
};

// What every selector shares: the round's cards, its log and a random source for the random picks.
struct CardSelectorServices {
  std::shared_ptr<CardStorage> cardStorage;
  ActionManager* actionManager = nullptr;
  std::shared_ptr<IFieldCardsEditor> field;
  std::shared_ptr<Platform::RandomGenerator> random;
};

class CardSelectorBase {
 public:
  explicit CardSelectorBase(CardSelectorServices services) : services_(std::move(services)) {}
  virtual ~CardSelectorBase() = default;

  // The actions the remover waits for instead of its own; none by default.
  virtual const ActionTriggersSet* OverridenActionTypesTriggers() const { return nullptr; }
  virtual RemovingBehaviour GetRemovingBehaviour() const { return RemovingBehaviour::Default(); }
  virtual Mechanics MechanicType() const = 0;
  // The first suitable field card in storage order (a random one for the random selectors).
  bool TryFindSuitableCard(CardPtr& card) const;
  virtual bool IsCardSuitable(const CardPtr& card) const = 0;
  virtual void PrepareCardForDrop(const CardPtr& card) { (void)card; }

 protected:
  virtual bool PicksRandomly() const { return false; }
  // Every covering card is gone and no feature closes the card.
  static bool IsFree(const CardPtr& card);
  static bool HasNoFeatureLock(const CardPtr& card);
  static CARD_TYPE TypeOf(const CardPtr& card);
  CardSelectorServices services_;
};

enum class CardSelectorType { Fireworks = 0, BoosterTornado = 1 };

// An insertion-ordered set of selectors by kind.
class CardSelectorSet {
 public:
  void Set(Mechanics kind, std::shared_ptr<CardSelectorBase> selector);
  CardSelectorBase* Get(Mechanics kind) const;
  const std::vector<std::pair<Mechanics, std::shared_ptr<CardSelectorBase>>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<Mechanics, std::shared_ptr<CardSelectorBase>>> entries_;
};

class CardSelectionManager {
 public:
  CardSelectionManager(std::shared_ptr<MechanicsManager> mechanicsManager, CardSelectorServices services);
  // After the mechanics manager's CreateMechanics and before its Init.
  void Init();
  const CardSelectorSet& CardSelectorsBase() const { return base_; }
  // The base set in its order with the type's own selectors written over it.
  CardSelectorSet GetCardSelectors(CardSelectorType type) const;

 private:
  std::shared_ptr<MechanicsManager> mechanicsManager_;
  CardSelectorServices services_;
  CardSelectorSet base_;
  std::map<CardSelectorType, CardSelectorSet> additional_;
};

// The current door of a door model: the first door not yet opened (none when every door is open).
std::shared_ptr<DoorPatternModel> CurrentDoorPattern(const DoorMechanicsModel& door);
// A closed lock of a closed area whose condition the card's colour, suit or rank meets.
std::shared_ptr<LockModel> GetLockForCard(const LockMechanicsModel& lock, const CardPtr& card);

// Orderings: `before(a, b)` is true when a sorts before b.
struct SorterLocks {
  Platform::Vector2 point;
  bool operator()(const LockModel& a, const LockModel& b) const;
};
struct SorterKeylockCards {
  Platform::Vector3 point;
  bool operator()(const CardPtr& a, const CardPtr& b) const;
};
using SorterMagnetCards = SorterKeylockCards;
struct SorterLowerLayer {
  bool operator()(const CardPtr& a, const CardPtr& b) const;
};

}  // namespace Tillbrook::Game
