#pragma once
// The coins of a duel round: a duel earns no coins from its cards (neither drops nor the deck's
// unused cards nor the streak's gold); its helpers are paid from the map's price list, free helpers
// first, booked under the duel's own source ("UseInGamePvP").
#include <memory>
#include <optional>
#include <string>

#include "round/endround/RadevoCoinsManager.h"

namespace Tillbrook::Game {

class PvpCoinsManager : public RadevoCoinsManager {
 public:
  PvpCoinsManager(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<Prices> prices,
                  std::shared_ptr<IUndoManager> undoManager, AccountantManager* accountantManager,
                  std::shared_ptr<UserProfileData> profile, ICurrencySafe* currencyStorageManager,
                  std::optional<RadevoPrices> radevoPrices, ActionManager* actionManager);

  void OnAddedAction(const BaseAction::ActionPtr& action) override;
  std::string GetUsingHelperSource() const override { return "UseInGamePvP"; }
};

}  // namespace Tillbrook::Game
