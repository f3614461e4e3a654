#pragma once
// The in-level part of the events played inside levels that put their items on cards: at level
// start the items manager spreads the level's items over suitable cards (over the level's patterns,
// the remainder to the last), and during the round the game manager counts the items of the cards
// the player collects, counts them back when a drop is undone, and counts the cards that leave the
// field at the round's end. A card with an item carries its event's kind in its record
// (features.tournamentType), and its view draws the event's icon from that (game/table/ExtraFeature.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/ActionManager.h"
#include "data/DataTypes.h"
#include "game/cards/CardEnums.h"
#include "liveops/LiveOpsInterfaces.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class BaseCard;
class CardModel;

class BaseGameItemsManager {
 public:
  // A uniform draw in [0, size).
  using Draw = std::function<int32_t(int32_t size)>;

  virtual ~BaseGameItemsManager() = default;
  virtual LiveOpsEventType EventType() const = 0;
  // Where the items lie: the field, or the draw deck for a game that says so.
  virtual TypesOfCardPlaces AffectedCardsPlace() const { return TypesOfCardPlaces::FIELD; }
  virtual int32_t Priority() const { return 10; }

  // The round's cards and level; `draw` none: the game's random source.
  void InjectDependencies(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<GameSessionModel> session,
                          Draw draw = nullptr);
  // Places this level's items: at most `numberOfAvailableCards` cards carry them (the screen may
  // share the free cards among several games).
  virtual void PrepareCards(int32_t currentPatternId, int32_t numberOfAvailableCards);
  // How many cards get an item this level.
  virtual int32_t GetTotalCardsCount() const = 0;
  virtual void FillPattern(int32_t cardWithValue, int32_t patternId, TypesOfCardPlaces place);
  // A card that may carry an extra feature, used by no mechanic, without another event's item and
  // without coins.
  virtual bool IsCardSuitableForFeature(const BaseCard& card) const;
  int32_t GetItemsByCardModel(const CardModel* model) const;
  // The points of the next item placed.
  virtual int32_t GetPoints() = 0;
  // Puts one item on the card: its points, the event's kind in the card's record, its icon.
  virtual void PrepareFeature(BaseCard& card);
  // An item that found no card: its points are shared out over the cards that have items.
  virtual void SpreadOnFeature();
  virtual void Destroy() {}

  // The cards with items and their points, in the order they got them.
  const std::vector<std::pair<const CardModel*, int32_t>>& ItemsMap() const { return itemsMap_; }
  int32_t CardsWithItemsOnLevelStart() const { return cardsWithItemsOnLevelStart_; }
  int32_t CurrentPatternId() const { return currentPatternId_; }

 protected:
  std::shared_ptr<CardStorage> CardStorageOf() const { return cardStorage_; }
  std::shared_ptr<GameSessionModel> SessionOf() const { return session_; }
  // For a game that revalues its items in the round (a buff that doubles them).
  std::vector<std::pair<const CardModel*, int32_t>>& MutableItemsMap() { return itemsMap_; }

 private:
  int32_t Pick(int32_t size) const;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<GameSessionModel> session_;
  Draw draw_;
  std::vector<std::pair<const CardModel*, int32_t>> itemsMap_;
  int32_t numberOfAvailableCards_ = 0;
  int32_t cardsWithItemsOnLevelStart_ = 0;
  int32_t currentPatternId_ = 0;
};

// The game manager of an event with items on cards. The concrete game makes its items manager
// (SetItemsManager) in its own Init after the base's.
class BaseItemsOnCardsGameManager : public LiveOpsGameManager, public IHasItemsOnCards {
 public:
  ~BaseItemsOnCardsGameManager() override;
  virtual LiveOpsEventType EventType() const = 0;
  // Listens to the round's card actions and its undo (a context without a round listens to nothing).
  void Init(const LiveOpsRoundContext& context) override;
  void Destroy() override;
  std::shared_ptr<BaseGameItemsManager> ItemsManager() const override { return itemsManager_; }
  bool IsAvailable() const override { return true; }

  // The items collected in this round (less the undone ones).
  int32_t CollectedItems() const override { return collectedItems_; }
  void AddCollectedItems(int32_t points) { collectedItems_ += points; }
  // The card carries this event's item.
  bool IsSameLiveopsCard(const BaseCard& card) const;
  int32_t GetNumberItemsFromCard(const CardModel* model) const;
  virtual void CountItemsForDroppedCard(const BaseCard& card);
  virtual void CountItemsForDeckCard(const BaseCard& card);
  virtual void UndoCountItemsForDroppedCard(const CardModel* model);

 protected:
  // The game's items manager; it gets the round's cards and level when the round has them.
  void SetItemsManager(std::shared_ptr<BaseGameItemsManager> items);
  virtual void OnAddedAction(const BaseAction::ActionPtr& action);
  virtual void OnUndoAction(const BaseAction::ActionPtr& action);

 private:
  std::shared_ptr<BaseGameItemsManager> itemsManager_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<GameSessionModel> session_;
  ActionManager* actionManager_ = nullptr;
  ListenerId listener_ = 0;
  Platform::Subscription undo_;
  int32_t collectedItems_ = 0;
};

}  // namespace Tillbrook::Game
