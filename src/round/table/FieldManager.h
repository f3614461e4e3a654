#pragma once
// The field of one round: lays out the level's card layers and cards (the first pattern on the
// table, later patterns set aside), answers a tap on a field card by the tap rules, drops a
// fitting card onto the open deck, frees the cards it covered, plays freed bonus cards at once,
// and hands freshly opened cards to the deal so that they get their values at that moment.
// Mechanics, boosters and events reuse its drop and open steps.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/BaseAction.h"
#include "game/balance/ICanOverrideCards.h"
#include "game/cards/CardEnums.h"
#include "game/table/BaseCard.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class GameBalanceManager;
class GameSessionModel;
class ICardCoinsManager;
class Layers;
class OpenDeckManager;

enum class CardsAddingStyle : int32_t { Random = 0, MiddleWithGap = 1, FifthFromStart = 2, End = 3, Beginning = 4 };

class FieldManager {
 public:
  FieldManager(ActionManager* actionManager, std::shared_ptr<GameSessionModel> gameSessionModel, LevelModelPtr levelModel,
               std::shared_ptr<Layers> layers, std::shared_ptr<CardStorage> cardStorage,
               std::shared_ptr<OpenDeckManager> openDeckManager, std::shared_ptr<GameBalanceManager> gameBalanceManager,
               std::shared_ptr<ICardCoinsManager> cardCoinsManager, CardsAddingStyle bonusCardsAddingStyle);
  ~FieldManager();
  FieldManager(const FieldManager&) = delete;
  FieldManager& operator=(const FieldManager&) = delete;

  // Raised with each drop action before it is logged; the mechanics listen.
  Platform::Event<const BaseAction::ActionPtr&> OnDetectAction;

  void SetOverrideCardsManagers(OverrideCardsList managers) { overrideCardsManagers = std::move(managers); }
  int32_t CurrentPatternId() const { return currentPatternId_; }
  // Cards that could carry an event item, less those the coin manager has put coins on.
  int32_t NumberOfFeatureFreeCards() const;
  void SetNumberOfFeatureFreeCards(int32_t value) { numberOfFeatureFreeCards_ = value; }
  TypesOfCardPlaces BlackListOfActions = TypesOfCardPlaces::NONE;

  // A tap on a card; the freed cards of a drop, or an empty list.
  CardList DetectCardActions(const CardPtr& card, bool ignoreNeighborhoods);
  // DetectCardActions(card, false) for a caller that does not read the freed cards: the drop
  // makes them in a list the field keeps from tap to tap, rather than in a new one let go at once.
  void TapOnField(const CardPtr& card);
  // Drops the card onto `place`; the freed cards.
  CardList PullDropAction(const CardPtr& card, TypesOfCardPlaces place);
  void PullShakeAction(const CardPtr& card);
  void PullFeatureAction(const CardPtr& card);
  // The open card is thrown at the card's own net: it is spent (to the cloud), the net goes and
  // the card, free now, gets its value. Logged as "DROP_EXTRA_LOCK" with the thrown card and the
  // open card under it.
  void PullThrowAtNetAction(const CardPtr& card);
  // Builds the drop action and frees and opens the covered cards; neither moves the card nor
  // logs the action.
  CardList DropCard(const CardPtr& baseCard, TypesOfCardPlaces typesOfCardPlaces, BaseAction::ActionPtr& dropCardAction);
  // Takes the card's extra locks and its locks off the cards it covers; those now unlocked.
  CardList DropCardFromField(int32_t cardId);
  CardList GetUnlockedCardsByIds(const std::vector<int32_t>& ids, int32_t lockCardId, Mechanics mechanicsType);
  void RemoveExtraLocks(const CardModel& model);
  CardList OpenCards(const CardList& allOpenedCards, const BaseAction::ActionPtr& dropCardActon);
  static bool DoesntHaveDistanceLock(const CardPtr& card);
  void TryOverrideOpenedCards(const CardList& cards);
  // Plays freed bonus cards and opens the other freed cards; `parentOpenedCards` may be none.
  void OpenBonusCard(std::vector<BaseAction::ActionPtr>& actions, const CardList& openedCards, CardList* parentOpenedCards);
  // Brings the next pattern's cards onto the table.
  void SetNextPatternToField();
  CardPtr ReplaceCard(const CardPtr& baseCard, CARD_TYPE newCardType);
  // The ids of the deck cards a bonus card has put into the deck, in the order added; they are
  // never forgotten, so after an undo the bonus card adds the same cards again.
  const std::vector<int32_t>& GetAddedCardIds(int32_t bonusCardId) const;
  void Destroy();
  // Takes the field's state of another table of the level; false when it holds what a copy
  // does not take (cards that override the deal).
  bool CopyStateFrom(const FieldManager& source);

 private:
  void CreatePatternCards(int32_t patternId, TypesOfCardPlaces place);
  // Reads every card record's negative pattern as 0 and gives the piles and layers room for the
  // layout's cards, in one walk of the records.
  void PrepareLayout();
  // The drop's game events, posted where the log would hear them (the caller asks).
  void PostDropGameEvents(const CardModel& model);
  void AddAction(BaseAction::ActionPtr action, bool executeImmediate);
  // Nothing would read a drop's action: no listener of the field's drops, and a log that neither
  // keeps its history nor has a listener of card actions.
  bool DropActionUnread() const;
  // OpenCards without the drop's action: the freed cards that open get their values.
  void OpenFreedCards(const CardList& freed);
  // TryOverrideOpenedCards where the round has hooks that override the deal.
  [[gnu::noinline]] void OverrideOpenedCardsWithHooks(const CardList& cards);
  // DropCardFromField for the registry's own card of `model`, whose record is at hand, onto
  // `freed` (empty).
  void FreeCardsUnder(const CardModel& model, CardList& freed);
  // GetUnlockedCardsByIds onto `unlocked` (empty).
  void AddUnlockedCardsByIds(const std::vector<int32_t>& ids, int32_t lockCardId, Mechanics mechanicsType, CardList& unlocked);
  void RecountIfActive();
  // DetectCardActions with the freed cards of a drop onto `freed` (empty).
  void DetectCardActions(const CardPtr& card, bool ignoreNeighborhoods, CardList& freed);
  // PullDropAction of a present card with a record, told whether the registry's handle of its id
  // is `card` itself: the field's tap has looked the card up in the registry already. The freed
  // cards go onto `freed` (empty).
  void PullDropOf(const CardPtr& card, TypesOfCardPlaces place, bool registryOwn, CardList& freed);

  ActionManager* actionManager_;
  std::shared_ptr<GameSessionModel> gameSessionModel_;
  LevelModelPtr levelModel_;
  std::shared_ptr<Layers> layers_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<OpenDeckManager> openDeckManager_;
  std::shared_ptr<GameBalanceManager> gameBalanceManager_;
  std::shared_ptr<ICardCoinsManager> cardCoinsManager_;
  CardsAddingStyle bonusCardsAddingStyle_;
  int32_t currentPatternId_ = 0;
  int32_t numberOfFeatureFreeCards_ = 0;
  OverrideCardsList overrideCardsManagers;
  std::unordered_map<int32_t, std::vector<int32_t>> bonusAddedCardIds_;
  // TapOnField's list of freed cards, empty between taps; in use while a tap lasts (a tap that
  // comes during one, from a listener, makes a list of its own).
  CardList tapFreed_;
  bool tapFreedInUse_ = false;
};

}  // namespace Tillbrook::Game
