#pragma once
// The deal of one duel table (the player's or the opponent's): the predicted-result deal with the
// duel's behaviours. Both tables start from the same predicted outcome (the duel's outcome bag
// chose it); who wins the duel is decided by its ending, not here. A winning outcome keeps about its
// number of cards in the deck when the field is cleared; a share outcome leaves that share of the
// level's cards on the field (rounded with halves to even); the narrow defeats leave their number.
//
// Extra cards re-plan a defeat. A share outcome steps down by the share the cards are worth (a
// tenth per five cards, at least a tenth) from the share of the field still left or the outcome's
// share, whichever is less, in tenths rounded with halves to even; when the field left is already
// at least that far above the outcome's share nothing changes. The last share, a step below it,
// and (for bought cards) the narrow defeats draw a new outcome: a victory after an earlier
// addition in this duel or on a draw of one half or more, else a narrow defeat. A missed move
// never re-plans a duel table.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include "game/balance/PredictedGameBehaviorBase.h"
#include "game/balance/PredictedResultGameBalanceManager.h"

namespace Tillbrook::Game {

class PvpPredictionResultGameBalanceManager : public PredictedResultGameBalanceManager {
 public:
  enum class AddCardsType : int32_t { BonusCards = 0, PurchaseCards = 1 };
  // The cards one addition brings.
  static constexpr int32_t kAddedCards = 5;

  PvpPredictionResultGameBalanceManager(std::shared_ptr<CardStorage> cardStorage,
                                        std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                                        std::shared_ptr<OpenDeckManager> openDeckManager,
                                        std::shared_ptr<IUndoManager> undoManager,
                                        std::shared_ptr<GameSessionModel> gameSessionModel,
                                        std::shared_ptr<AddCardsConfigsContainer> addCardsConfigContainer, bool isOpponent,
                                        PredictedDealServices services = {});

  void Destroy() override;
  // Bought extra cards re-plan the table; the base's own handling of added cards is not used.
  void AddCards(bool isAdsBonus) override;
  void PrepareGameBehavior() override;
  bool ChangeByMistake() override { return false; }

  // The behaviour of an outcome on this table.
  std::unique_ptr<IPredictedGameBehavior> CreateGameBehavior(GameBalancers balancer);
  // Re-plans the table for `cardsNumber` added cards (see the top of this file).
  void UpdateBalanceByAddingCards(AddCardsType type, int32_t cardsNumber);
  // A victory or a narrow defeat drawn as the re-planning's rule says.
  GameBalancers GetRandomBalancer();

  bool IsOpponent() const { return isOpponent_; }
  bool IsAddCardsHappen() const { return isAddCardsHappen_; }
  int32_t TotalCardsOnField() const { return totalCardsOnField_; }

  // --- the re-planning's arithmetic ---
  // The share of a share outcome (12 to 19), none for another outcome.
  static std::optional<float> ShareOf(GameBalancers balancer);
  static bool IsReplannedDefeat(GameBalancers balancer);
  // The share outcome a share outcome other than the last becomes with `fieldCards` of
  // `totalCards` left; none when the rule draws a new outcome instead.
  static std::optional<GameBalancers> ReplannedShareOutcome(GameBalancers current, int32_t fieldCards, int32_t totalCards,
                                                            int32_t cardsNumber);
  // The field cards a share outcome ends with: round(share x total), halves to even.
  static int32_t ShareCards(float share, int32_t totalCards);
  // The victories (cards left in the deck) and the narrow defeats (cards left on the field).
  static const std::map<GameBalancers, int32_t>& CardsInHandInTheEnd();
  static const std::map<GameBalancers, int32_t>& CardsOnFieldInTheEnd();

 private:
  int32_t totalCardsOnField_ = 0;
  bool isAddCardsHappen_ = false;
  bool isOpponent_ = false;
};

// The duel's behaviour of the winning outcomes: the field is not cleared while more than its number
// of cards (plus one) remain in the deck, and is helped to clear from then on.
class VictoryWithCustomNumberOfCardsPvP : public PredictedGameBehaviorBase {
 public:
  static constexpr int32_t kLimit = 10;
  static constexpr int32_t kMaxUnsuitableCardsInARow = 3;

  VictoryWithCustomNumberOfCardsPvP(PvpPredictionResultGameBalanceManager& balanceManager,
                                    std::shared_ptr<CardStorage> cardStorage,
                                    std::shared_ptr<UnlockedCardManager> unlockedCardManager, GameBalancers type,
                                    int32_t cardsInHand);

  void Prepare(int32_t startFieldCards) override;
  void OpenCardInDeck(const CardPtr& targetCard) override;
  void OpenCardsOnField(std::span<const CardPtr> targetCards) override;
  GameBalancers GetPredictionType() const override { return type_; }
  // The test groups of "more_truthful_balance" help a stuck table until cards were added to it.
  bool IsSuitableCardsMatter() const override;
  ChainGeneratorConfig ChainConfig(bool) const override { return {0, 4.0f, -1}; }
  int32_t LimitCardInHand() const { return limitCardInHand_; }

 protected:
  bool AlwaysPlainGenerator() const override { return true; }

 private:
  PvpPredictionResultGameBalanceManager& duel_;
  GameBalancers type_;
  int32_t cardsInHand_;
  int32_t limitCardInHand_ = 1;
};

}  // namespace Tillbrook::Game
