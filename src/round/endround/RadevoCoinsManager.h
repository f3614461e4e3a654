#pragma once
// The regular round's coin flow. Every coin the round earns is held by the ledger as pending coins:
// the coins of coin cards and the drop reward, which grows with each field drop in a row and starts
// again after a deck turn. Helper prices and the unused-card reward follow the glade's prices and
// the bet. Undoing a drop charges the undo price and takes back exactly the reward that drop
// earned; undoing a deck turn also undoes the restart of the drop reward.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "economy/CoinsManager.h"
#include "game/balance/strategies/GladesBalanceConfig.h"

namespace Tillbrook::Game {

class ICurrencySafe;

class RadevoCoinsManager : public CoinsManager {
 public:
  // `radevoPrices`: the glade's prices; without them the level's own prices stay (logged).
  RadevoCoinsManager(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<Prices> prices,
                     std::shared_ptr<IUndoManager> undoManager, AccountantManager* accountantManager,
                     std::shared_ptr<UserProfileData> profile, ICurrencySafe* currencyStorageManager,
                     std::optional<RadevoPrices> radevoPrices, ActionManager* actionManager);

  void OnAddedAction(const BaseAction::ActionPtr& action) override;
  void OnUndoAction(const BaseAction::ActionPtr& action) override;
  void Destroy() override;

  // What the undo of the drop with this action id would take back; none for an unknown drop.
  std::optional<int32_t> HeldForDrop(int64_t actionId) const;

 private:
  void OnDrop(const BaseAction::ActionPtr& action);
  void OnUndoDrop(const BaseAction& action);

  ICurrencySafe* currencyStorageManager_;
  std::optional<RadevoPrices> radevoPrices_;
  // Per logged drop: the reward it held. Per logged deck turn: the drop-reward counter as it was
  // before the restart.
  std::unordered_map<int64_t, int32_t> heldByDrop_;
  std::unordered_map<int64_t, ProgressivePriceCounter::Snapshot> beforeRestart_;
};

}  // namespace Tillbrook::Game
