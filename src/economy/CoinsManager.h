#pragma once
// The round's coin flow: it listens to the round's card and currency actions and to undo, charges
// helper uses and undos through the coin ledger, books coins found on cards and advances the price
// counters (coins per dropped card, per unused card, and the helper prices).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/BaseAction.h"
#include "economy/AccountantManager.h"
#include "economy/Currency.h"
#include "economy/ProgressivePriceCounter.h"
#include "game/table/LevelRecords.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class AccountantManager;
class ActionManager;
class GameSessionModel;
class IUndoManager;
class UserProfileData;

class CoinsManager {
 public:
  // Builds the counters from the level's prices and subscribes to the ledger's view requests, to
  // the card and currency actions of the queue and to the undo event. Any of the collaborators may
  // be missing; the part that needs it then does nothing.
  CoinsManager(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<Prices> prices,
               std::shared_ptr<IUndoManager> undoManager, AccountantManager* accountantManager,
               std::shared_ptr<UserProfileData> profile, ActionManager* actionManager);
  virtual ~CoinsManager();
  CoinsManager(const CoinsManager&) = delete;
  CoinsManager& operator=(const CoinsManager&) = delete;

  virtual void Destroy();
  virtual void OnAddedAction(const BaseAction::ActionPtr& action);
  virtual void OnUndoAction(const BaseAction::ActionPtr& action);
  virtual std::string GetUsingHelperSource() const { return "UseInGame"; }

  // For "GET_WILD_CARD" and "ADD_CARDS_TO_DECK": whether the balance covers the helper's price.
  bool CheckActionAffordable(const std::string& actionType) const;
  bool CheckUndoAffordable() const;
  // Queues "SHOW_MARKET" (ShowMarket::Data) to open at once.
  void ShowInfoWindow();
  void AddCoinsForUnusedCard(int32_t value) { collectedCoins_ += value; }
  int32_t GetAmountOfBonus(int32_t collected) const;

  int32_t CollectedCoins() const { return collectedCoins_; }
  const std::shared_ptr<Prices>& prices() const { return prices_; }
  AccountantManager* accountantManager() const { return accountantManager_.get(); }

  std::unique_ptr<ProgressivePriceCounter> counterOfCoinsForDroppedCards;
  std::unique_ptr<ProgressivePriceCounter> counterOfCoinsForUnusedCards;
  std::unique_ptr<HelperProgressivePriceCounter> counterOfWildCard;
  std::unique_ptr<HelperProgressivePriceCounter> counterOfUndoAction;
  std::unique_ptr<HelperProgressivePriceCounter> counterOfAddCards;

 protected:
  void ChargeHelper(HelperProgressivePriceCounter& counter, RewardTypes type, const char* source);
  void OnNeedUpdateCoinsView(const Currency* currency);
  // The undo charge of a field drop or a keylock opening.
  void ChargeUndoOfDrop();

  std::shared_ptr<GameSessionModel> gameSessionModel_;
  std::shared_ptr<Prices> prices_;
  std::shared_ptr<IUndoManager> undoManager_;
  Platform::Handle<AccountantManager> accountantManager_;
  std::shared_ptr<UserProfileData> profile_;
  ActionManager* actionManager_;
  int32_t collectedCoins_ = 0;

 private:
  void OnAddedActionSlot(const BaseAction::ActionPtr& action) { OnAddedAction(action); }
  void OnUndoActionSlot(const BaseAction::ActionPtr& action) { OnUndoAction(action); }
  bool destroyed_ = false;
};

}  // namespace Tillbrook::Game
