#pragma once
// The coins of a duel round: a duel earns no coins from its cards (neither drops nor the deck's
// unused cards nor the streak's gold); its helpers are paid from the map's price list, free helpers
// first, booked under the duel's own source ("UseInGamePvP"). No field card of a duel carries
// coins (PvpCardCoinsManager).
#include <memory>
#include <optional>
#include <string>

#include "round/endround/CardCoinsManager.h"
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

// The coins on a duel's field cards: none. No card is chosen to carry them either (the balance has
// no coin cards), so the duel's deal spends no draw on them and every card stays free for the
// mechanics' features.
class PvpCardCoinsManager : public CardCoinsManager {
 public:
  static std::shared_ptr<PvpCardCoinsManager> Create(std::shared_ptr<GameSessionModel> gameSessionModel,
                                                     std::shared_ptr<CardStorage> cardStorage,
                                                     std::shared_ptr<LevelModel> levelModel);
  PvpCardCoinsManager(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<CardStorage> cardStorage,
                      std::shared_ptr<LevelModel> levelModel)
      : CardCoinsManager(std::move(gameSessionModel), std::move(cardStorage), std::move(levelModel), nullptr) {}
  int32_t GetBaseCoinValue() override { return 0; }
  float GetBaseMultiplier() override { return 1; }
  int32_t GetCoinsPerCard(int32_t) override { return 0; }
};

}  // namespace Tillbrook::Game
